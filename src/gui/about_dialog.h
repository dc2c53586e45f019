#pragma once
// The About dialog "Om..": the program's icon, name, version and a comment, closed with OK.
#include <QDialog>

class QLabel;

namespace belmora {

struct AboutTexts;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 298;
    static constexpr int kClientHeight = 232;

    explicit AboutDialog(QWidget* parent = nullptr);

    // Sets the texts and shows the dialog modally.
    void showTexts(const AboutTexts& texts);

private:
    QLabel* productName_;
    QLabel* version_;
    QLabel* kommentar_;
};

} // namespace belmora
