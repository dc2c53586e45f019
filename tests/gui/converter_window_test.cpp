// The converter window's wiring: layout, fields over the logic's edit states, Enter and the button.
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "gui/converter_window.h"
#include "platform/fakes.h"

using namespace belmora;

class ConverterWindowTest : public QObject {
    Q_OBJECT

private:
    FakePlatform fake{','};
    TNfaktor* logic = nullptr;
    ConverterWindow* window = nullptr;

    QLineEdit* field(const char* name) { return window->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QColor base(const char* name) { return field(name)->palette().color(QPalette::Base); }

private slots:
    void init() {
        fake.messages.shown.clear();
        logic = new TNfaktor(fake.platform());
        window = new ConverterWindow(*logic);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void cleanup() {
        delete window;
        delete logic;
    }

    void layoutFollowsTheLogic() {
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window->size(), QSize(368, 111));
        QCOMPARE(field("Edit5")->geometry(), QRect(2, 86, 81, 21));
        QCOMPARE(field("Edit5")->toolTip(), QStringLiteral("n-faktor"));
        QCOMPARE(field("Edit9")->geometry(), QRect(8, 84, 55, 21));
        QCOMPARE(window->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->geometry(), QRect(2, 56, 81, 25));
        QCOMPARE(window->findChild<QGroupBox*>(QStringLiteral("RadioGroup1"))->geometry(), QRect(2, 2, 81, 51));
        QCOMPARE(field("Edit2")->text(), QStringLiteral("55"));
        QCOMPARE(field("Edit5")->text(), QStringLiteral("  n-faktor"));
    }

    void activationAppliesTheModeAndFieldsTurnRedWhenEmpty() {
        QVERIFY(!field("Edit5")->isEnabled());
        QVERIFY(field("Edit9")->isEnabled());
        QCOMPARE(base("Edit9"), QColor(255, 0, 0));

        QTest::keyClicks(field("Edit9"), "7");
        QCOMPARE(logic->Edit9.text(), std::string("7"));
        QVERIFY(base("Edit9") != QColor(255, 0, 0));

        window->findChild<QGroupBox*>(QStringLiteral("RadioGroup1"))->findChildren<QRadioButton*>().at(0)->click();
        QVERIFY(field("Edit5")->isEnabled());
        QVERIFY(!field("Edit9")->isEnabled());
    }

    void enterInAFieldComputesOnce() {
        QTest::keyClicks(field("Edit1"), "1000");
        QTest::keyClicks(field("Edit9"), "1932");
        // Keys go to the focused field.
        field("Edit9")->setFocus();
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
        QCOMPARE(field("Edit5")->text(), QStringLiteral("1,3008"));
    }
};

QTEST_MAIN(ConverterWindowTest)
#include "converter_window_test.moc"
