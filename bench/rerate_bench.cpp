// Re-rating a large radiator catalogue the main window's way, Document::rerateRadiatorRows (the
// rows re-rated, written back into the document's rows and kept as one edit), against the
// command line's core path: the same rows, as read from the same file, re-rated in a vector of
// their own with the information lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue.h"
#include "materials/catalogue.h"
#include "materials/records.h"
#include "paired.h"
#include "platform/fakes.h"
#include "tools/rerate.h"
#include "workspace/materialdata.h"

using namespace belmora;
using namespace belmora::bench;

namespace {

const TemperatureSystem k45_35_20{45, 35, 20};

void RerateInTheWindow(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string dir = catalogueDirectory(records);
    const Catalogue read = readCatalogue(dir + "Stor.trm", radiatorLayout());
    FakePlatform fake;
    TMaterialdata w(fake.platform(), dir, {});
    w.RadiatorButton.check();
    w.ComboBox1.setText("Stor");
    Pairs pairs("window");
    for (auto _ : state) {
        std::vector<PackedRow> rows = read.textRows;
        std::string info1, info2;
        const double bound = timed([&] {
            const RerateOutcome outcome = rerateRadiatorRows(rows, k45_35_20);
            info1 = reratedInfoLine(1, read.header.info1, outcome, k45_35_20);
            info2 = reratedInfoLine(2, read.header.info2, outcome, k45_35_20);
        });
        benchmark::DoNotOptimize(info2);
        // The file read again: each re-rating starts from the rows at 55/45/20.
        w.readSelectedKind();
        const double program = timed([&] { benchmark::DoNotOptimize(w.doc.rerateRadiatorRows(k45_35_20)); });
        if (!w.canUndo()) {
            state.SkipWithError("nothing re-rated");
            break;
        }
        pairs.add(state, program, bound);
    }
    pairs.report(state);
}

} // namespace

BENCHMARK(RerateInTheWindow)->Arg(100'000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
