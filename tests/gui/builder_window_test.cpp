// The builder window's wiring: layout, grids over the logic's grid states, the buttons.
#include <QAbstractItemModelTester>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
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
    Grid grid;
    RadiatorSink() {
        grid.setColCount(9);
        grid.setFixedRows(3);
        grid.setRowCount(4);
    }
    Grid& radiatorGrid() override { return grid; }
    void LaegTillRad(int rad) override {
        grid.setRowCount(grid.rowCount() + 1);
        grid.shiftRows(rad + 1, grid.rowCount() - 1, +1, 9);
        grid.clearCells(0, 8, rad + 1, rad + 1);
    }
    std::string DecimalFormat(const std::string& text) const override {
        return belmora::DecimalFormat(text, DecimalMode::Comma);
    }
    bool radiatorKindSelected() const override { return true; }
};

} // namespace

class BuilderWindowTest : public QObject {
    Q_OBJECT

private:
    FakePlatform fake{','};
    RadiatorSink sink;
    TNfaktor converterLogic{fake.platform()};
    std::unique_ptr<TInmatnHlp> builder;
    std::unique_ptr<ConverterWindow> converter;
    std::unique_ptr<BuilderWindow> window;

    QTableView* grid(const char* name) { return window->findChild<QTableView*>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) { return window->findChild<QPushButton*>(QString::fromLatin1(name)); }

private slots:
    void init() {
        fake.metrics.charWidth = 5;
        fake.messages.shown.clear();
        builder = std::make_unique<TInmatnHlp>(fake.platform(), sink);
        converter = std::make_unique<ConverterWindow>(converterLogic);
        window = std::make_unique<BuilderWindow>(*builder, *converter);
        new QAbstractItemModelTester(grid("StringGrid1")->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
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

        window->resize(734, 209);
        QCOMPARE(grid("StringGrid1")->width(), 726);
        QCOMPARE(builder->StringGrid1.colWidth(0), 160);
    }

    void gridsShowTheStatesAndTheRedCells() {
        QAbstractItemModel* model = grid("StringGrid1")->model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("sektion\nantal st\nmin-max"));
        QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(!model->index(0, 1).data(Qt::BackgroundRole).isValid());

        QVERIFY(model->setData(model->index(0, 5), QStringLiteral("45")));
        QCOMPARE(builder->StringGrid1.cell(5, 3), std::string("45"));
        QVERIFY(!model->index(0, 4).data(Qt::BackgroundRole).isValid());

        QAbstractItemModel* parameters = grid("StringGrid2")->model();
        QCOMPARE(parameters->index(0, 0).data().toString(), QStringLiteral("55"));
        QCOMPARE(parameters->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    }

    void draggedColumnsMoveInTheLogicWithTheirHeaders() {
        QHeaderView* header = grid("StringGrid1")->horizontalHeader();
        builder->StringGrid1.editCell(7, 3, "600");
        header->moveSection(7, 0);
        QCOMPARE(builder->StringGrid1.cell(0, 0), std::string("höjd"));
        QCOMPARE(header->visualIndex(0), 0);
        QCOMPARE(grid("StringGrid1")->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("höjd\n\n"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Granska"))->text(), QStringLiteral("600"));
    }

    void buttonsReachTheLogic() {
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Granska"))->text(), QStringLiteral("................"));
        QTest::mouseClick(button("SkapaButton"), Qt::LeftButton);
        QCOMPARE(fake.messages.texts(), std::vector<std::string>{"Fyll i röda fält"});

        window->move(120, 80);
        QTest::mouseClick(button("NfaktorButton"), Qt::LeftButton);
        QVERIFY(converter->isVisible());
        QCOMPARE(converter->pos(), window->pos());

        window->close();
        QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(BuilderWindowTest)
#include "builder_window_test.moc"
