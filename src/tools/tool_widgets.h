#pragma once
// Widget states of the tool windows besides those of platform/widgets.h: a check box and a
// captioned group of radio items with one click handler for the whole group.
#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/widgets.h"

namespace belmora {

class CheckBox : public Control {
public:
    std::function<void()> onClick;

    bool checked() const { return checked_; }
    // The user's click and a program step alike: a change runs the click handler.
    void setChecked(bool c) {
        if (checked_ == c) return;
        checked_ = c;
        notifyView();
        if (onClick) onClick();
    }

private:
    bool checked_ = false;
};

template <std::size_t N>
class RadioItems : public Control {
public:
    std::array<RadioButton, N> items;
    // Runs whenever another item becomes the chosen one.
    std::function<void()> onClick;

    RadioItems() {
        for (RadioButton& item : items) {
            group_.add(item);
            item.onClick = [this] {
                if (onClick) onClick();
            };
        }
    }
    RadioItems(const RadioItems&) = delete;
    RadioItems& operator=(const RadioItems&) = delete;

    void setItems(const std::array<std::string, N>& captions) {
        for (std::size_t i = 0; i < N; ++i) items[i].setCaption(captions[i]);
    }
    // The chosen item, -1 while none is.
    int itemIndex() const {
        for (std::size_t i = 0; i < N; ++i)
            if (items[i].checked()) return static_cast<int>(i);
        return -1;
    }
    void choose(int index) { items.at(static_cast<std::size_t>(index)).check(); }

private:
    RadioGroup group_;
};

} // namespace belmora
