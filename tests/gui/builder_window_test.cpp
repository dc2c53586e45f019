// The builder window's wiring: layout, grids over the logic's grid states, the buttons.
#include <QAbstractItemModelTester>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "gui/builder_window.h"
#include "gui/converter_window.h"
#include "materials/numbers.h"
#include "platform/fakes.h"

using namespace belmora;

namespace {

// The main window's radiator grid and its row insertion.
class RadiatorSink : public RadiatorGridHost {
public:
    // 9 columns, 3 fixed header rows and 4 rows in all, so logic row 3 is the one data row.
    Grid grid;
    RadiatorSink() {
        grid.setColCount(9);
        grid.setFixedRows(3);
        grid.setRowCount(4);
    }
    Grid& radiatorGrid() override { return grid; }
    // Grows the grid by one row, shifts the rows from rad+1 on by +1 across the 9 columns, then
    // clears columns 0 to 8 of row rad+1, so an empty row follows rad.
    void LaegTillRad(int rad) override {
        grid.setRowCount(grid.rowCount() + 1);
        grid.shiftRows(rad + 1, grid.rowCount() - 1, +1, 9);
        grid.clearCells(0, 8, rad + 1, rad + 1);
    }
    std::string DecimalFormat(const std::string& text) const override {
        // Comma mode matches the ',' decimal separator that the fake platform is built with.
        return belmora::DecimalFormat(text, DecimalMode::Comma);
    }
    // Always true, so the builder behaves as if the main window's radiator kind is selected.
    bool radiatorKindSelected() const override { return true; }
};

} // namespace

class BuilderWindowTest : public QObject {
    Q_OBJECT

private:
    // QtTest runs every test function on this one object, so the fake lives across tests; init
    // resets the parts that tests change.
    FakePlatform fake{','};
    RadiatorSink sink;
    TNfaktor converterLogic{fake.platform()};
    std::unique_ptr<TInmatnHlp> builder;
    std::unique_ptr<ConverterWindow> converter;
    std::unique_ptr<BuilderWindow> window;

    // Looks up the grid by its object name; a name that no child has yields null.
    QTableView* grid(const char* name) { return window->findChild<QTableView*>(QString::fromLatin1(name)); }
    // Each key to the control that has the focus, as the keyboard sends it: the first key
    // typed into a grid cell opens its editor.
    static void typeKeys(const char* text) {
        // Each key goes to whichever widget has the focus at that moment, so after the first key
        // opens a cell editor, the remaining keys go into that editor.
        for (const char* c = text; *c; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
    }
    QPushButton* button(const char* name) { return window->findChild<QPushButton*>(QString::fromLatin1(name)); }

private slots:
    // A new builder, converter and window are made before each test, over the shared sink and
    // fake, once charWidth is back at 5 and the old messages are cleared.
    void init() {
        fake.metrics.charWidth = 5;
        fake.messages.shown.clear();
        builder = std::make_unique<TInmatnHlp>(fake.platform(), sink);
        converter = std::make_unique<ConverterWindow>(converterLogic);
        window = std::make_unique<BuilderWindow>(*builder, *converter);
        // Parented to the window, the tester is destroyed along with it; meanwhile it checks the
        // grid model's consistency on each change and reports failures as QtTest failures.
        new QAbstractItemModelTester(grid("StringGrid1")->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // The window holds references to the builder and converter, so it is destroyed first; the
    // converter holds none to the builder.
    void cleanup() {
        window.reset();
        converter.reset();
        builder.reset();
    }

    void layoutFollowsTheLogic() {
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window->windowTitle(), QStringLiteral("Skapa databas för radiatorer"));
        QCOMPARE(window->size(), QSize(634, 209));
        QCOMPARE(grid("StringGrid1")->geometry(), QRect(6, 30, 626, 79));
        QCOMPARE(grid("StringGrid2")->geometry(), QRect(202, 138, 211, 61));
        QCOMPARE(button("SkapaButton")->geometry(), QRect(6, 170, 75, 25));
        QCOMPARE(button("NfaktorButton")->geometry(), QRect(108, 170, 75, 25));
        QCOMPARE(window->findChild<QGroupBox*>(QStringLiteral("RadiatorBredd"))->geometry(), QRect(430, 116, 196, 83));
        // The type column takes the rest of the row: 626 - 10 * 55 - 11 - 5, and its grid line.
        QCOMPARE(grid("StringGrid1")->horizontalHeader()->sectionSize(0), 61);

        // The extra 100 pixels go to the type column alone: its logic width rises from 60 (the
        // 61-pixel section less its grid line) to 160.
        window->resize(734, 209);
        QCOMPARE(grid("StringGrid1")->width(), 726);
        QCOMPARE(builder->StringGrid1.colWidth(0), 160);
    }

    // Model row 0 stands for logic row 3, the row after the 3 fixed rows; the empty type cell is
    // red and column 1 is not.
    void gridsShowTheStatesAndTheRedCells() {
        QAbstractItemModel* model = grid("StringGrid1")->model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("sektion\nantal st\nmin-max"));
        QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(!model->index(0, 1).data(Qt::BackgroundRole).isValid());

        // Going by the keyboard test's column order, column 5 is the hidden width; filling it
        // removes the red from column 4, the shown width.
        QVERIFY(model->setData(model->index(0, 5), QStringLiteral("45")));
        QCOMPARE(builder->StringGrid1.cell(5, 3), std::string("45"));
        QVERIFY(!model->index(0, 4).data(Qt::BackgroundRole).isValid());

        // The parameter grid opens with 55 in its first cell, and column 3 stays red while it is
        // empty.
        QAbstractItemModel* parameters = grid("StringGrid2")->model();
        QCOMPARE(parameters->index(0, 0).data().toString(), QStringLiteral("55"));
        QCOMPARE(parameters->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    }

    void draggedColumnsMoveInTheLogicWithTheirHeaders() {
        QHeaderView* header = grid("StringGrid1")->horizontalHeader();
        builder->StringGrid1.editCell(7, 3, "600");
        // The drag reorders the columns in the logic itself: afterwards the logic's header cell 0
        // reads "höjd", and the view's visual order stays the identity.
        header->moveSection(7, 0);
        QCOMPARE(builder->StringGrid1.cell(0, 0), std::string("höjd"));
        QCOMPARE(header->visualIndex(0), 0);
        QCOMPARE(grid("StringGrid1")->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("höjd\n\n"));
        // The preview label shows the height of 600 that was typed into the moved column.
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Granska"))->text(), QStringLiteral("600"));
    }

    void opensWithEveryColumnAndTheDataRowInView_data() {
        QTest::addColumn<int>("charWidth");
        QTest::addColumn<int>("openingWidth");
        QTest::addColumn<int>("typeSection");
        QTest::newRow("eleven x in 55 pixels") << 5 << 634 << 61;
        // 11 columns of 66 pixels, their grid lines and 5 pixels need 116 pixels more than 626.
        QTest::newRow("a wider font") << 6 << 750 << 67;
    }
    // Each row: 11 columns of 11 characters (55 pixels at 5 per character), plus 11 grid lines and
    // 5 pixels, give 621, and the 626-pixel grid hands the rest to the type column (60 plus its
    // line, 61). At 6 pixels, 726 + 11 + 5 = 742, which is 116 more than 626, so the window opens
    // at 634 + 116 = 750 and the type section is 67.
    void opensWithEveryColumnAndTheDataRowInView() {
        QFETCH(int, charWidth);
        QFETCH(int, openingWidth);
        QFETCH(int, typeSection);
        fake.metrics.charWidth = charWidth;
        // Built here rather than in init, so the window's opening width follows the charWidth set
        // just above.
        TInmatnHlp logic(fake.platform(), sink);
        BuilderWindow opened(logic, *converter);
        opened.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opened));
        QCOMPARE(opened.width(), openingWidth);
        QCOMPARE(opened.minimumWidth(), openingWidth);
        auto* designation = opened.findChild<QTableView*>(QStringLiteral("StringGrid1"));
        QHeaderView* header = designation->horizontalHeader();
        QVERIFY(header->length() <= designation->viewport()->width());
        QCOMPARE(header->sectionSize(0), typeSection);
        QVERIFY(!designation->horizontalScrollBar()->isVisible());
        // The data row ends 18 pixels down the viewport, and the viewport is at least that tall,
        // so the row shows whole.
        QCOMPARE(designation->rowViewportPosition(0) + designation->rowHeight(0), 18);
        QVERIFY(designation->viewport()->height() >= 18);
    }

    void theKeyboardAloneFillsTheModelAndPressesSkapaAndNfaktor() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTableView* designation = grid("StringGrid1");
        designation->setFocus();
        // Type, separator, count, separator, shown width, hidden width, separator, height,
        // separator, output, volume; Tab after the last cell leaves the grid.
        for (const char* text : {"PK", "-", "4-6", "-", "45", "", "-", "600", "", "80,5", "0,26"}) {
            // An empty string sends only the Tab, leaving that cell empty and moving on to the
            // next one.
            typeKeys(text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Column 10 of logic row 3 is the volume, the last cell of the row.
        QCOMPARE(builder->StringGrid1.cell(10, 3), std::string("0,26"));
        QCOMPARE(QApplication::focusWidget(), window->findChild<QWidget*>(QStringLiteral("VisaHojdCheckBox")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid("StringGrid2"));
        // Three Tabs move from the first parameter cell to the fourth, where the value 1,3 is
        // typed.
        for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typeKeys("1,3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to the designation styles
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button("SkapaButton"));
        // A flat button shows its frame while it has the focus.
        QVERIFY(!button("SkapaButton")->isFlat());
        QVERIFY(button("NfaktorButton")->isFlat());
        // Return presses the focused Skapa button; the sink's grid grows from 4 rows to 6, and no
        // message is shown.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(sink.grid.rowCount(), 6);
        QCOMPARE(sink.grid.cell(0, 3), std::string("PK-4-45-600"));
        QCOMPARE(sink.grid.cell(8, 5), std::string("1,3"));
        QVERIFY(fake.messages.shown.empty());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button("NfaktorButton"));
        QVERIFY(!button("NfaktorButton")->isFlat());
        QVERIFY(button("SkapaButton")->isFlat());
        // Space presses the focused Nfaktor button, which shows the converter window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(converter->isVisible());
        // Shift+Tab before the first cell leaves the grid backwards.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        designation->setFocus();
        // With the first cell current, Backtab has no earlier cell to go to and leaves the grid
        // for the control before it in the tab order.
        designation->setCurrentIndex(designation->model()->index(0, 0));
        QTest::keyClick(designation, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), button("NfaktorButton"));
    }

    // Whether the cell is framed by the focus mark: the pixels just inside its edge are the
    // grid's text colour, where a cell is otherwise red, highlighted or white.
    static bool focusMarked(QTableView* view, int col) {
        // The grab holds device pixels, so the logical points below are scaled by the device pixel
        // ratio.
        const QImage picture = view->viewport()->grab().toImage();
        const QRect cell = view->visualRect(view->model()->index(0, col));
        const QColor mark = view->palette().color(QPalette::Active, QPalette::Text);
        // One pixel inside the left edge at mid-height and one inside the top edge at mid-width;
        // both must be the text colour.
        const QPoint inside[] = {{cell.left() + 1, cell.center().y()}, {cell.center().x(), cell.top() + 1}};
        for (const QPoint& p : inside)
            if (picture.pixelColor(p * picture.devicePixelRatio()) != mark) return false;
        return true;
    }

    void opensWithTheFirstCellFocusedAndMarkedInEitherGrid() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTableView* designation = grid("StringGrid1");
        QCOMPARE(QApplication::focusWidget(), designation);
        QCOMPARE(designation->currentIndex(), designation->model()->index(0, 0));
        // The type cell is red while empty, and framed all the same.
        QVERIFY(focusMarked(designation, 0));
        QVERIFY(!focusMarked(designation, 1));
        QTableView* parameters = grid("StringGrid2");
        QVERIFY(!focusMarked(parameters, 0));
        parameters->setFocus(Qt::TabFocusReason);
        QVERIFY(focusMarked(parameters, 0));
        QVERIFY(!focusMarked(designation, 0));

        // The first cell as the columns are shown, once they are moved.
        window->close();
        grid("StringGrid1")->horizontalHeader()->moveSection(2, 0);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), designation);
        QCOMPARE(designation->horizontalHeader()->visualIndex(designation->currentIndex().column()), 0);
    }

    // The first Escape only leaves the open editor and keeps "PK" in the logic; the second Escape,
    // and an Escape from the checkbox, close the window.
    void escapeLeavesAnOpenCellFirstThenClosesTheWindow() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        typeKeys("PK");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(window->isVisible());
        QCOMPARE(QApplication::focusWidget(), grid("StringGrid1"));
        QCOMPARE(builder->StringGrid1.cell(0, 3), std::string("PK"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->findChild<QWidget*>(QStringLiteral("VisaHojdCheckBox"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    // Right: the avoided area ends at x 700 and 700 + 650 fits in 1920, so the window takes its
    // top, y 100. Left: 1300 + 650 overflows 1400, so x is 700 - 650 = 50. Below: y is 388 + 170 =
    // 558, and 558 + 209 = 767 fits in 768. Above: y is 260 - 209 = 51.
    void opensWhollyOnTheScreenBesideTheAvoidedArea_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("avoided");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("place");
        // Room on the right; none there but on the left; none beside but below; only above.
        QTest::newRow("right") << QRect(0, 0, 1920, 1080) << QRect(100, 100, 600, 400) << QSize(650, 240)
                               << QPoint(700, 100);
        QTest::newRow("left") << QRect(0, 0, 1400, 1080) << QRect(700, 100, 600, 400) << QSize(650, 240)
                              << QPoint(50, 100);
        QTest::newRow("below") << QRect(0, 0, 1024, 768) << QRect(255, 388, 520, 170) << QSize(634, 209)
                               << QPoint(255, 558);
        QTest::newRow("above") << QRect(0, 0, 683, 512) << QRect(40, 260, 600, 240) << QSize(634, 209)
                               << QPoint(40, 51);
        // No room anywhere: inside the screen, covering as little as it can.
        QTest::newRow("screen too small") << QRect(0, 0, 512, 384) << QRect(0, 100, 512, 284) << QSize(512, 209)
                                          << QPoint(0, 0);
    }
    void opensWhollyOnTheScreenBesideTheAvoidedArea() {
        QFETCH(QRect, screen);
        QFETCH(QRect, avoided);
        QFETCH(QSize, size);
        QFETCH(QPoint, place);
        // The computed place must match, and the window rectangle there must lie inside the
        // screen.
        QCOMPARE(placeBeside(screen, avoided, size), place);
        QVERIFY(screen.contains(QRect(place, size)));
    }

    void aScreenSmallerThanTheContentsFitsTheWindowAndScrolls() {
        const QRect free = window->screen()->availableGeometry();
        const QRect grid(free.left(), free.top() + 100, 200, 100);
        // Set before the logic is built, so the new window is measured at 80 pixels per character.
        fake.metrics.charWidth = 80; // contents far wider than the screen
        TInmatnHlp logic(fake.platform(), sink);
        BuilderWindow wide(logic, *converter);
        wide.setAvoided([grid] { return grid; });
        wide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wide));
        // The frame stays within the available screen area, and the scroll area carries the
        // overflow with a horizontal scroll bar.
        QVERIFY(free.contains(wide.frameGeometry()));
        QVERIFY(wide.findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
    }

    void buttonsReachTheLogic() {
        // The row of dots is what the preview label shows before anything is typed.
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Granska"))->text(), QStringLiteral("................"));
        QTest::mouseClick(button("SkapaButton"), Qt::LeftButton);
        // Skapa with red fields still empty shows only this message.
        QCOMPARE(fake.messages.texts(), std::vector<std::string>{"Fyll i röda fält"});

        window->move(120, 80);
        QTest::mouseClick(button("NfaktorButton"), Qt::LeftButton);
        QVERIFY(converter->isVisible());
        // The converter opens at the builder window's position.
        QCOMPARE(converter->pos(), window->pos());

        window->close();
        QVERIFY(!window->isVisible());
    }
};

// Creates the application and runs each private slot as a test, with init before it and cleanup
// after it.
QTEST_MAIN(BuilderWindowTest)
#include "builder_window_test.moc"
