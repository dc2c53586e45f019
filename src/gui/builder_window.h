#pragma once
// The window of the radiator list builder: a thin view of `TInmatnHlp`. It stays on top of the
// other windows, is not modal, and is only hidden when closed, so its contents stay.
#include <QWidget>

#include "tools/inmatnhlp.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace belmora {

class ConverterWindow;
class GridView;

class BuilderWindow : public QWidget {
    Q_OBJECT

public:
    // `converter` is shown at this window's top-left corner by the button "n-faktor".
    BuilderWindow(TInmatnHlp& logic, ConverterWindow& converter, QWidget* parent = nullptr);

    // Where the main window's grid lies on the screen, in global coordinates: the builder opens
    // beside it where the screen has room.
    void setAvoided(std::function<QRect()> avoided) { avoided_ = std::move(avoided); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void bindStates();
    void showConverter();
    // Fits the window into the screen's free area, beside the avoided area where there is room.
    void placeOnScreen();
    // The data row's first cell, as the columns are shown, takes the focus.
    void focusFirstInput();

    TInmatnHlp& logic_;
    ConverterWindow& converter_;
    std::function<QRect()> avoided_;
    // The window's contents, which scroll when the screen is smaller than they are.
    QScrollArea* scroll_ = nullptr;
    QWidget* contents_ = nullptr;
    QGroupBox* groupBox_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* granska_ = nullptr;
    QPushButton* skapa_ = nullptr;
    QPushButton* nfaktor_ = nullptr;
    QCheckBox* visaHojd_ = nullptr;
    GridView* designation_ = nullptr;
    GridView* parameters_ = nullptr;
    // The widths the layout gives the parts anchored to the right edge.
    int designGroupWidth_ = 0;
    int designGridWidth_ = 0;
    // The size the contents need.
    QSize contentSize_;
};

// The top-left corner for a window of `size` (frame included): wholly inside `screen`, and of
// the places right of, left of, below and above `avoided` the first that covers least of it.
QPoint placeBeside(const QRect& screen, const QRect& avoided, const QSize& size);

} // namespace belmora
