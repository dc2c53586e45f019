// Opening, showing and saving a radiator catalogue of N records, each paired in every iteration
// with its bound:
//  - open in the logic (read, decode, fill the rows the grid shows) against read(2) of the file
//    and decoding every field from Windows-1252 to UTF-8 into one buffer;
//  - pick the file in the main window and paint the grid (offscreen) against that read and
//    decode plus a bare QTableView over the decoded cells, reset and painted;
//  - save (encode, temporary file, fsync, the last look at the file it replaces, rename,
//    directory fsync) against write(2) and fsync(2) of the same bytes into a temporary file,
//    rename(2) and fsync(2) of the directory.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <memory>

#include "catalogue.h"
#include "gui/grid_view.h"
#include "gui/main_window.h"
#include "offscreen_application.h"
#include "paired.h"
#include "platform/fakes.h"
#include "workspace/kind_branch.h"
#include "workspace/materialdata.h"

using namespace belmora;
using namespace belmora::bench;

namespace {

int rowsShown(const TMaterialdata& w) {
    return w.StringGrid1.rowCount() - w.StringGrid1.fixedRows();
}

void OpenInLogic(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string dir = catalogueDirectory(records);
    FakePlatform fake;
    TMaterialdata w(fake.platform(), dir, {});
    w.RadiatorButton.check();
    Pairs pairs("logic");
    for (auto _ : state) {
        const double bound = timed([&] { benchmark::DoNotOptimize(readAndDecode(dir + "Stor.trm").blocks.data()); });
        const double logic = timed([&] {
            w.ComboBox1.setText("Stor");
            w.readSelectedKind();
        });
        if (rowsShown(w) != records) {
            state.SkipWithError("rows missing");
            break;
        }
        pairs.add(state, logic, bound);
    }
    pairs.report(state);
}

// The least a Qt grid needs to show decoded cells.
class DecodedModel : public QAbstractTableModel {
public:
    void show(DecodedCells cells) {
        beginResetModel();
        cells_ = std::move(cells);
        endResetModel();
    }
    int rowCount(const QModelIndex& = {}) const override { return cells_.rows(); }
    int columnCount(const QModelIndex& = {}) const override { return cells_.columns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const std::string_view text = cells_.cell(index.row(), index.column());
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

private:
    DecodedCells cells_;
};

void PickAndPaint(benchmark::State& state) {
    offscreenApplication();
    const int records = static_cast<int>(state.range(0));
    const std::string dir = catalogueDirectory(records);
    FakePlatform fakes;
    MainWindow window(fakes.platform(), dir, {});
    auto* grid = window.findChild<GridView*>(QStringLiteral("StringGrid1"));
    window.show();
    TMaterialdata& m = window.logic();
    m.handleEvent([&m] { m.RadiatorButton.check(); });
    QApplication::processEvents();

    // The same cells in sight: the grid's size, font, row height and column widths.
    DecodedModel boundModel;
    QTableView boundView;
    boundView.setModel(&boundModel);
    boundModel.show(readAndDecode(dir + "Stor.trm"));
    boundView.resize(grid->size());
    boundView.setFont(GridView::gridFont());
    boundView.setWordWrap(false);
    boundView.verticalHeader()->hide();
    boundView.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    boundView.verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    for (int c = 0; c < grid->model()->columnCount(); ++c) boundView.setColumnWidth(c, grid->columnWidth(c));
    boundView.show();
    QApplication::processEvents();

    Pairs pairs("window");
    for (auto _ : state) {
        const double bound = timed([&] {
            boundModel.show(readAndDecode(dir + "Stor.trm"));
            QApplication::processEvents();
            boundView.viewport()->repaint();
        });
        const double shown = timed([&] {
            m.handleEvent([&m] { m.ComboBox1.pick("Stor"); });
            QApplication::processEvents();
            grid->viewport()->repaint();
        });
        if (grid->model()->rowCount() != records) {
            state.SkipWithError("rows missing");
            break;
        }
        pairs.add(state, shown, bound);
    }
    pairs.report(state);
}

void Save(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string dir = catalogueDirectory(records);
    const std::string bytes = catalogueBytes(records);
    FakePlatform fake;
    TMaterialdata w(fake.platform(), dir, {});
    w.RadiatorButton.check();
    w.ComboBox1.setText("Stor");
    w.readSelectedKind();
    w.ComboBox1.setText("Kopia");
    Pairs pairs("save");
    for (auto _ : state) {
        const double bound = timed([&] { replaceDurably(dir, "bound.bin", bytes); });
        bool written = false;
        const double saved = timed([&] { written = w.branch(KindId::Radiator).save(true); });
        if (!written) return state.SkipWithError("the catalogue was not saved");
        pairs.add(state, saved, bound);
    }
    pairs.report(state);
}

} // namespace

BENCHMARK(OpenInLogic)->Arg(1000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenInLogic)->Arg(100000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenInLogic)->Arg(1000000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PickAndPaint)->Arg(1000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PickAndPaint)->Arg(100000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PickAndPaint)->Arg(1000000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Arg(1000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Arg(100000)->Iterations(25)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Arg(1000000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
