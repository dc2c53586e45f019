// The converter window's wiring: layout, fields over the logic's edit states, Enter and the button.
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "gui/converter_window.h"
#include "platform/fakes.h"

using namespace belmora;

namespace {

// The main window's radiator rows as the converter sees them: the systems asked for are noted.
class ShownRows : public RadiatorCatalogue {
public:
    // Setting this to false makes the main window show rows other than radiator rows, as the
    // button test needs.
    bool shown = true;
    std::vector<TemperatureSystem> rerated;
    bool showsRadiatorRows() const override { return shown; }
    // Records each target system asked for, and refuses row 2 so the window's message about
    // refused rows can be checked.
    std::vector<RerateRefusal> rerateRadiatorRows(const TemperatureSystem& target) override {
        rerated.push_back(target);
        return {{2, "PK-2", "n-faktor saknas"}};
    }
};

} // namespace

class ConverterWindowTest : public QObject {
    Q_OBJECT

private:
    FakePlatform fake{','};
    // Created in init and deleted in cleanup, the window first, because it refers to the logic.
    TNfaktor* logic = nullptr;
    ConverterWindow* window = nullptr;

    QLineEdit* field(const char* name) { return window->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // The Base role is the field's background, which is red while a field that needs a value is
    // empty.
    QColor base(const char* name) { return field(name)->palette().color(QPalette::Base); }

private slots:
    void init() {
        fake.messages.shown.clear();
        logic = new TNfaktor(fake.platform());
        window = new ConverterWindow(*logic);
        window->show();
        window->activateWindow();
        // Waiting until the window is active means that focus checks see the focus the window sets
        // when it opens.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void cleanup() {
        delete window;
        delete logic;
    }

    void layoutFollowsTheLogic() {
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window->size(), QSize(368, 140));
        QCOMPARE(field("Edit5")->geometry(), QRect(2, 86, 81, 21));
        QCOMPARE(field("Edit5")->toolTip(), QStringLiteral("n-faktor"));
        QCOMPARE(field("Edit9")->geometry(), QRect(8, 84, 55, 21));
        QCOMPARE(window->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->geometry(), QRect(2, 56, 81, 25));
        QCOMPARE(window->findChild<QGroupBox*>(QStringLiteral("RadioGroup1"))->geometry(), QRect(2, 2, 81, 51));
        QCOMPARE(field("Edit2")->text(), QStringLiteral("55"));
        // The result field starts with "  n-faktor" as text, before any computation.
        QCOMPARE(field("Edit5")->text(), QStringLiteral("  n-faktor"));
    }

    void opensWithTheFirstFieldReadyForTypingAndEscapeCloses() {
        QCOMPARE(QApplication::focusWidget(), field("Edit2"));
        QVERIFY(field("Edit2")->hasFocus());
        // The first field opens with its whole text selected, so typing "60" replaces the 55 and
        // the logic receives "60".
        QCOMPARE(field("Edit2")->selectedText(), QStringLiteral("55"));
        QTest::keyClicks(QApplication::focusWidget(), "60");
        QCOMPARE(logic->Edit2.text(), std::string("60"));
        // From any field, and again after the window is shown anew.
        field("Edit7")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(QApplication::focusWidget(), field("Edit2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    void activationAppliesTheModeAndFieldsTurnRedWhenEmpty() {
        // In the opening mode the n-factor field is read-only and Edit9 takes input; the first
        // radio button swaps the two.
        QVERIFY(field("Edit5")->isReadOnly());
        QVERIFY(!field("Edit9")->isReadOnly());
        QCOMPARE(base("Edit9"), QColor(255, 0, 0));

        QTest::keyClicks(field("Edit9"), "7");
        QCOMPARE(logic->Edit9.text(), std::string("7"));
        QVERIFY(base("Edit9") != QColor(255, 0, 0));

        window->findChild<QGroupBox*>(QStringLiteral("RadioGroup1"))->findChildren<QRadioButton*>().at(0)->click();
        QVERIFY(!field("Edit5")->isReadOnly());
        QVERIFY(field("Edit9")->isReadOnly());
    }

    void theResultLooksDisabledButItsValueCanBeCopied() {
        QTest::keyClicks(field("Edit1"), "1000");
        QTest::keyClicks(field("Edit9"), "1932");
        field("Edit9")->setFocus();
        // Return in Edit9 computes with 1000 in Edit1 and 1932 in Edit9, giving the n-factor
        // 1,3000.
        QTest::keyClick(field("Edit9"), Qt::Key_Return);
        QLineEdit* result = field("Edit5");
        QCOMPARE(result->text(), QStringLiteral("1,3000"));
        // The result is drawn in the disabled text colour but the field stays enabled, so it can
        // take the focus and be copied; typing "9" leaves it unchanged.
        QCOMPARE(result->palette().color(QPalette::Text), QPalette().color(QPalette::Disabled, QPalette::Text));
        QCOMPARE(result->contextMenuPolicy(), Qt::CustomContextMenu);
        QTest::keyClicks(result, "9");
        QCOMPARE(result->text(), QStringLiteral("1,3000"));
        // Nothing selected: Ctrl+C copies the whole value.
        result->setFocus();
        result->deselect();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1,3000"));
    }

    void theKeyboardAloneChoosesTheModeFillsTheFieldsAndComputes() {
        QWidget* first = window->findChild<QGroupBox*>(QStringLiteral("RadioGroup1"))->findChildren<QRadioButton*>().at(1);
        first->setFocus();
        // The arrow key chooses "Uteffekt"; Tab walks on through the button and the fields.
        QTest::keyClick(first, Qt::Key_Up);
        QCOMPARE(logic->RadioGroup1.itemIndex(), TNfaktor::kModeUteffekt);
        QStringList visited;
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        // The Tab order runs from the mode group through the button, the n-factor field, and Edit2
        // to Edit4, then Edit1 and Edit6 to Edit8.
        QCOMPARE(visited, (QStringList{"SpeedButton1", "Edit5", "Edit2", "Edit3", "Edit4", "Edit1", "Edit6", "Edit7",
                                       "Edit8"}));
        field("Edit5")->setFocus();
        field("Edit5")->selectAll();
        QTest::keyClicks(field("Edit5"), "1,3");
        field("Edit1")->setFocus();
        QTest::keyClicks(field("Edit1"), "1000");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Tab selects the field's text, so typing replaces it.
        QTest::keyClicks(QApplication::focusWidget(), "75");
        window->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(field("Edit6")->text(), QStringLiteral("75"));
        // The expected output comes from outputAtSystem itself, from 1000 at 55/45/20 to 75/60/20
        // with n 1.3, so the field must hold the value as QString::number writes it.
        QCOMPARE(field("Edit9")->text(), QString::number(outputAtSystem(1000, {55, 45, 20}, {75, 60, 20}, 1.3f)));
    }

    void enterInAFieldComputesOnce() {
        QTest::keyClicks(field("Edit1"), "1000");
        QTest::keyClicks(field("Edit9"), "1932");
        // Keys go to the focused field.
        field("Edit9")->setFocus();
        // Return in Edit9 gives one computation; Enter from the keypad in Edit2 with "x" gives
        // exactly one message, not two.
        QTest::keyClick(field("Edit9"), Qt::Key_Return);
        QCOMPARE(field("Edit5")->text(), QStringLiteral("1,3000"));

        field("Edit2")->clear();
        QTest::keyClicks(field("Edit2"), "x");
        field("Edit2")->setFocus();
        QTest::keyClick(field("Edit2"), Qt::Key_Enter);
        QCOMPARE(fake.messages.texts(), std::vector<std::string>{"'x' är inte ett giltigt heltal"});
    }

    void theButtonComputes() {
        QTest::keyClicks(field("Edit1"), "1000");
        QTest::keyClicks(field("Edit9"), "1933");
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
        // 1933 instead of 1932 gives 1,3008, the result shown to four decimals.
        QCOMPARE(field("Edit5")->text(), QStringLiteral("1,3008"));
    }

    void theCatalogueIsReratedByAltRAndTheButtonFollowsTheMainWindow() {
        ShownRows rows;
        TNfaktor rerating(fake.platform(), &rows);
        ConverterWindow shown(rerating);
        shown.show();
        shown.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown));
        auto* button = shown.findChild<QPushButton*>(QStringLiteral("RerateButton"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("&Räkna om katalogen"));
        QVERIFY(shown.rect().contains(button->geometry()));
        // No other control of the window answers to Alt+R.
        for (QAbstractButton* other : shown.findChildren<QAbstractButton*>())
            if (other != button) QVERIFY(!other->text().contains(QStringLiteral("&R"), Qt::CaseInsensitive));
        for (QGroupBox* box : shown.findChildren<QGroupBox*>()) QVERIFY(!box->title().contains(QStringLiteral("&R")));

        shown.findChild<QLineEdit*>(QStringLiteral("Edit6"))->setFocus();
        for (const char* name : {"Edit6", "Edit7", "Edit8"}) shown.findChild<QLineEdit*>(QString::fromLatin1(name))->clear();
        QTest::keyClicks(shown.findChild<QLineEdit*>(QStringLiteral("Edit6")), "45");
        QTest::keyClicks(shown.findChild<QLineEdit*>(QStringLiteral("Edit7")), "35");
        QTest::keyClicks(shown.findChild<QLineEdit*>(QStringLiteral("Edit8")), "20");
        // The mnemonic click arrives later, so QTRY_COMPARE polls until the logic has recorded the
        // one target system.
        QTest::keyClick(&shown, Qt::Key_R, Qt::AltModifier);
        // A mnemonic clicks the button as the mouse would, a moment later.
        QTRY_COMPARE(rows.rerated.size(), size_t(1));
        QCOMPARE(rows.rerated[0].supply, 45);
        QCOMPARE(rows.rerated[0].ret, 35);
        QCOMPARE(rows.rerated[0].room, 20);
        // The message puts "\r" between its first line and each refused row, written as row
        // number, designation and reason.
        QCOMPARE(fake.messages.texts(),
                 std::vector<std::string>{"Dessa rader kunde inte räknas om och är oförändrade:\rRad 2, PK-2: n-faktor saknas"});

        // The main window shows other rows: the next activation disables the button.
        rows.shown = false;
        // A new activation reads showsRadiatorRows again and disables the button.
        rerating.handleEvent([&] { rerating.FormActivate(); });
        QVERIFY(!button->isEnabled());
        QTest::keyClick(&shown, Qt::Key_R, Qt::AltModifier);
        // The wait leaves time for a delayed click; the count staying at 1 shows that the disabled
        // button was not pressed.
        QTest::qWait(300);
        QCOMPARE(rows.rerated.size(), size_t(1));
    }
};

QTEST_MAIN(ConverterWindowTest)
#include "converter_window_test.moc"
