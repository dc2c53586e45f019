#pragma once
// The captioned radio groups of the tool windows: a group box over a `RadioItems` state with its
// items spread evenly in the room below the caption, inside the frame.
#include <QGroupBox>
#include <QRadioButton>

#include <cstddef>
#include <functional>

#include "tools/tool_widgets.h"

namespace belmora {

// The place of item `index` of `count` in the group's room below its caption.
QRect radioItemPlace(const QGroupBox& group, int index, int count);

// `choose` runs when the user clicks item i.
template <std::size_t N>
QGroupBox* radioGroupBox(RadioItems<N>& state, const char* name, QWidget* parent, std::function<void(int)> choose) {
    auto* group = new QGroupBox(QString::fromStdString(state.caption), parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(state.left, state.top, state.width, state.height);
    for (std::size_t i = 0; i < N; ++i) {
        RadioButton& item = state.items[i];
        auto* button = new QRadioButton(QString::fromStdString(item.caption), group);
        button->setGeometry(radioItemPlace(*group, static_cast<int>(i), static_cast<int>(N)));
        QObject::connect(button, &QRadioButton::clicked, group, [choose, i] { choose(static_cast<int>(i)); });
        item.onViewUpdate = [button, &item] { button->setChecked(item.checked()); };
        item.notifyView();
    }
    return group;
}

} // namespace belmora
