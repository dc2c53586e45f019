// Edits of a large radiator catalogue in the main window's logic, each paired in every
// iteration with its bound:
//  - the first keystroke into a cell at N radiators against the same at 1,000 radiators;
//  - undo, and redo, of a pasted block of 10,000 cells at N radiators against the paste itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "catalogue.h"
#include "paired.h"
#include "platform/fakes.h"
#include "workspace/materialdata.h"

using namespace belmora;
using namespace belmora::bench;

namespace {

// The main window's logic with "Stor" of `records` radiators read.
struct Opened {
    FakePlatform fake;
    std::unique_ptr<TMaterialdata> w;
    explicit Opened(int records) {
        w = std::make_unique<TMaterialdata>(fake.platform(), catalogueDirectory(records), std::vector<std::string>{});
        w->RadiatorButton.check();
        w->ComboBox1.setText("Stor");
        w->readSelectedKind();
    }
    int rows() const { return w->StringGrid1.rowCount() - w->firstDataRow(); }
    // A keystroke into a cell no keystroke went to before: it starts an edit of its own.
    double firstKeystroke(int n) {
        const int row = w->firstDataRow() + n % rows();
        return timed([&] { w->StringGrid1.editCell(n % 2 == 0 ? 1 : 2, row, std::to_string(n)); });
    }
};

void FirstKeystroke(benchmark::State& state) {
    Opened large(static_cast<int>(state.range(0)));
    Opened small(1000);
    Pairs pairs("keystroke");
    int n = 0;
    for (auto _ : state) {
        ++n;
        const double bound = small.firstKeystroke(n);
        pairs.add(state, large.firstKeystroke(n), bound);
    }
    pairs.report(state);
}

// 2,000 rows of five cells, pasted in the middle of the rows.
std::string block() {
    std::string text;
    for (int r = 0; r < 2000; ++r) text += "PK-" + std::to_string(r) + "\t600\t1000\t1520\t5,8\n";
    return text;
}

// Undo (or with `redo`, undo and redo) of the block against pasting it.
void UndoPaste(benchmark::State& state, bool redo) {
    Opened large(static_cast<int>(state.range(0)));
    const std::string text = block();
    const int at = large.w->firstDataRow() + large.rows() / 2;
    Pairs pairs(redo ? "redo" : "undo");
    for (auto _ : state) {
        const double paste = timed([&] { benchmark::DoNotOptimize(large.w->pasteBlock(0, at, text)); });
        if (!large.w->canUndo()) {
            state.SkipWithError("nothing pasted");
            break;
        }
        const double undo = timed([&] { large.w->undo(); });
        if (!redo) {
            pairs.add(state, undo, paste);
            continue;
        }
        pairs.add(state, timed([&] { large.w->redo(); }), paste);
        large.w->undo();
    }
    pairs.report(state);
}

void UndoPastedBlock(benchmark::State& state) {
    UndoPaste(state, false);
}

void RedoPastedBlock(benchmark::State& state) {
    UndoPaste(state, true);
}

} // namespace

BENCHMARK(FirstKeystroke)->Arg(1'000'000)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoPastedBlock)->Arg(1'000'000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RedoPastedBlock)->Arg(1'000'000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
