// Reading, writing and showing a radiator catalogue of 100 000 records.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "materials/files.h"
#include "materials/records.h"
#include "platform/fakes.h"
#include "workspace/kind_branch.h"
#include "workspace/materialdata.h"

using namespace belmora;

namespace {

// Row count of the generated catalogue; OpenInMainWindow expects the grid to hold this many rows
// plus three more.
constexpr int kRecords = 100000;

// Computes each cell on demand, so 100,000 rows are never held in memory at once.
class Rows : public TextRowSource {
public:
    int rowCount() const override { return kRecords; }
    const std::string& cell(int row, int col) const override {
        // The returned reference points at one thread_local string that every call overwrites, so
        // a caller must use or copy a cell before asking for the next.
        static thread_local std::string text;
        static const char* values[] = {"", "600", "400", "1250", "2,4", "55", "45", "20", "1.3"};
        // Column 0 carries the row number, e.g. row 7 gives "Panel 22-7"; other columns take
        // values[col], so col must stay below 9.
        text = col == 0 ? "Panel 22-" + std::to_string(row) : values[col];
        return text;
    }
};

struct Catalogue {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "belmora-bench";
    // The encoded file kept in memory, so DecodeRecords and the bytes-processed count need no disk
    // read.
    std::string bytes;
    Catalogue() {
        std::filesystem::create_directories(dir);
        bytes = encodeTextFile(radiatorLayout(), Rows(), "Radiatorer", "55/45/20", "radiator");
        std::ofstream(dir / "Stor.trm", std::ios::binary) << bytes;
    }
    std::string file() const { return (dir / "Stor.trm").string(); }
};

// Built on first use and shared by every benchmark, so the file is written once per run.
const Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

void ReadBytesFromDisk(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readWholeFile(catalogue().file()));
    // Throughput counts the whole file once per iteration.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(catalogue().bytes.size()));
}

void DecodeRecords(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(decodeTextFile(radiatorLayout(), catalogue().bytes, "x"));
}

void EncodeRecords(benchmark::State& state) {
    Rows rows;
    for (auto _ : state) benchmark::DoNotOptimize(encodeTextFile(radiatorLayout(), rows, "a", "b", "radiator"));
}

// The whole of picking the file in the main window: read, decode and fill the grid store.
void OpenInMainWindow(benchmark::State& state) {
    FakePlatform fake;
    TMaterialdata w(fake.platform(), catalogue().dir.string(), {});
    w.RadiatorButton.check();
    for (auto _ : state) {
        // The name is set again in every iteration, so each pass reads, decodes and fills the grid
        // anew from the file.
        w.ComboBox1.setText("Stor");
        w.readSelectedKind();
    }
    if (w.StringGrid1.rowCount() != kRecords + 3) state.SkipWithError("rows missing");
}

// Save: encode the grid store and replace the file atomically.
void SaveFromMainWindow(benchmark::State& state) {
    FakePlatform fake;
    TMaterialdata w(fake.platform(), catalogue().dir.string(), {});
    w.RadiatorButton.check();
    w.ComboBox1.setText("Stor");
    w.readSelectedKind();
    w.ComboBox1.setText("Kopia");
    // Each iteration encodes the whole grid store again and writes it out.
    for (auto _ : state) w.branch(KindId::Radiator).write();
}

} // namespace

BENCHMARK(ReadBytesFromDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenInMainWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveFromMainWindow)->Unit(benchmark::kMillisecond);
