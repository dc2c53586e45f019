#pragma once
// The window of the radiator list builder: a thin view of `TInmatnHlp`. It stays on top of the
// other windows, is not modal, and is only hidden when closed, so its contents stay.
#include <QWidget>

#include "tools/inmatnhlp.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace belmora {

class ConverterWindow;
class GridView;

class BuilderWindow : public QWidget {
    Q_OBJECT

public:
    // `converter` is shown at this window's top-left corner by the button "n-faktor".
    BuilderWindow(TInmatnHlp& logic, ConverterWindow& converter, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void bindStates();
    void showConverter();

    TInmatnHlp& logic_;
    ConverterWindow& converter_;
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
};

} // namespace belmora
