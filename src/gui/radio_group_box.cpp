#include "gui/radio_group_box.h"

namespace belmora {

QRect radioItemPlace(const QGroupBox& group, int index, int count) {
    // The style keeps the caption out of the contents rectangle; two pixels more keep the
    // first item clear of the frame line.
    const QRect room = group.contentsRect().adjusted(6, 2, -2, 0);
    const int height = room.height() / count;
    return QRect(room.left(), room.top() + index * height, room.width(), height);
}

} // namespace belmora
