#pragma once
// The desktop services of the logic, done with Qt.
#include <QFont>

#include "platform/ports.h"

namespace belmora {

// Standard Qt message boxes with the icon of the kind and Swedish button texts, whatever the
// language of the desktop.
class QtMessageBoxes : public MessageBoxes {
public:
    Answer show(MessageKind kind, MessageButtons buttons, const std::string& text) override;
};

class QtSound : public Sound {
public:
    void beep() override;
};

// Opens a file with the desktop's program for its type; says why when there is none.
class QtShell : public Shell {
public:
    void openDocument(const std::string& path) override;

private:
    static bool hasPdfViewer();
};

// Measures texts in the font of the editing grid.
class QtScreenMetrics : public ScreenMetrics {
public:
    explicit QtScreenMetrics(const QFont& gridFont) : gridFont_(gridFont) {}
    int gridTextWidth(const std::string& text) override;
    bool editBoxShowsWhole(const std::string& text, int boxWidth) override;
    int verticalScrollBarWidth() override;

private:
    QFont gridFont_;
};

class QtLocaleInfo : public LocaleInfo {
public:
    char decimalSeparator() override;
};

} // namespace belmora
