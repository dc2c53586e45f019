#pragma once
// What every window needs to show a control of its logic: its texts as Qt's and its place.
#include <QRect>
#include <QString>

#include <string>

#include "platform/widgets.h"

namespace belmora {

inline QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

inline QRect geometryOf(const Control& c) {
    return QRect(c.left, c.top, c.width, c.height);
}

} // namespace belmora
