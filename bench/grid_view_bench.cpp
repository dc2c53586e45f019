// The main window's grid with a radiator catalogue of 100 000 rows: resetting it, scrolling to
// its end and typing into its last row, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>

#include <fstream>
#include <memory>

#include "../tests/text_files.h"
#include "catalogue.h"
#include "gui/grid_view.h"
#include "gui/main_window.h"
#include "offscreen_application.h"
#include "materials/records.h"
#include "platform/fakes.h"
#include "workspace/materialdata.h"

using namespace belmora;

namespace {

constexpr int kRows = 100000;

std::vector<std::vector<std::string>> manyRadiators() {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r)
        rows.push_back({"Panel 22-" + std::to_string(r), "600", "400", "1250", "2,4", "55", "45", "20", "1.3"});
    return rows;
}

// A window on a program directory holding the catalogue "Stor", with the catalogue shown.
struct Shown {
    QTemporaryDir dir;
    FakePlatform fakes;
    std::unique_ptr<MainWindow> window;
    GridView* grid = nullptr;

    Shown() {
        std::ofstream(QDir(dir.path()).filePath("Stor.trm").toStdString(), std::ios::binary)
            << testing::textFile(radiatorLayout(), manyRadiators(), "radiator", "Radiatorer", "55/45/20");
        window = std::make_unique<MainWindow>(fakes.platform(), dir.path().toStdString(), std::vector<std::string>{});
        grid = window->findChild<GridView*>(QStringLiteral("StringGrid1"));
        window->show();
        TMaterialdata& m = window->logic();
        m.handleEvent([&m] { m.RadiatorButton.check(); });
        m.handleEvent([&m] { m.ComboBox1.pick("Stor"); });
        QApplication::processEvents();
    }
};

// The view alone: a reset of the model with every row, laid out and painted.
void ResetAndPaintView(benchmark::State& state) {
    offscreenApplication();
    Shown shown;
    TMaterialdata& logic = shown.window->logic();
    int n = 0;
    for (auto _ : state) {
        {
            const Grid::Batch batch(logic.StringGrid1);
            logic.doc.writeCell(0, 0, std::to_string(++n));
        }
        QApplication::processEvents();
        shown.grid->viewport()->repaint();
    }
}

void ScrollFromStartToEnd(benchmark::State& state) {
    offscreenApplication();
    Shown shown;
    QScrollBar* bar = shown.grid->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(state.iterations() % 2 ? bar->minimum() : bar->maximum());
        shown.grid->viewport()->repaint();
    }
}

// One keystroke in a cell of the last row.
void TypeIntoLastRow(benchmark::State& state) {
    offscreenApplication();
    Shown shown;
    QAbstractItemModel* model = shown.grid->model();
    const QModelIndex last = model->index(model->rowCount() - 1, 2);
    int n = 0;
    for (auto _ : state) model->setData(last, QString::number(++n % 1000));
}

} // namespace

BENCHMARK(ResetAndPaintView)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollFromStartToEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeIntoLastRow)->Unit(benchmark::kMicrosecond);
