// The editor's logic on a fuzzed file, through the scripted desktop: a kind is chosen (the
// first byte), the rest of the input becomes a file of that kind, which is opened, printed
// and saved. Once saved, the file opens to the same rows and saves to the same bytes, unless a
// decimal text holds two separators ("..00"): every read converts its first one, so the rows
// shown after a save are not the texts saved until a read finds nothing more to convert.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "materials/files.h"
#include "materials/kinds.h"
#include "platform/fakes.h"
#include "workspace/materialdata.h"

using namespace belmora;

namespace {

// One program directory for the whole run, removed when the run ends; in memory where there is
// such a file system, since every save syncs its file and directory.
std::filesystem::path runParent() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
}

class RunDirectory {
public:
    RunDirectory() : path_(runParent() / ("belmora-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~RunDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;
    std::string path() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

const std::string& programDirectory() {
    static const RunDirectory run;
    static const std::string dir = run.path();
    return dir;
}

// What the window shows: the information lines and every cell below the header rows.
std::vector<std::string> shown(TMaterialdata& w) {
    std::vector<std::string> cells{w.Inform1.text(), w.Inform2.text()};
    for (int r = w.StringGrid1.fixedRows(); r < w.StringGrid1.rowCount(); ++r)
        for (int c = 0; c < w.StringGrid1.colCount(); ++c) cells.emplace_back(w.StringGrid1.cell(c, r));
    return cells;
}

bool changesOnEveryRead(TMaterialdata& w, const KindDescription& kind) {
    const int columns = std::min(w.StringGrid1.colCount(), static_cast<int>(kind.columns.size()));
    for (int r = w.StringGrid1.fixedRows(); r < w.StringGrid1.rowCount(); ++r)
        for (int c = 0; c < columns; ++c)
            if (kind.columns[c].entry == Entry::DecimalText) {
                const std::string_view text = w.StringGrid1.cell(c, r);
                if (std::count(text.begin(), text.end(), '.') + std::count(text.begin(), text.end(), ',') > 1) return true;
            }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& kinds = kindTable();
    const KindDescription& kind = kinds[data[0] % kinds.size()];
    const std::string name = "Fuzz";
    const std::string path = programDirectory() + name + std::string(kind.layout.extension);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));

    FakePlatform fake;
    TMaterialdata w(fake.platform(), programDirectory(), {});
    w.StringGrid1.height = 172;
    w.handleEvent([&] { w.FormActivate(); });
    w.handleEvent([&] { w.button(kind.id).check(); });
    w.handleEvent([&] { w.ComboBox1.pick(name); });
    w.handleEvent([&] { w.UtskriftClick(); });
    const size_t before = fake.messages.shown.size();
    w.handleEvent([&] { w.SparaClick(); });
    const bool saved = fake.messages.shown.size() == before && w.doc.savedFile && !w.doc.unsavedChanges();
    if (saved) {
        const std::string bytes = readWholeFile(path);
        const std::vector<std::string> afterSave = shown(w);
        w.handleEvent([&] { w.ComboBox1.pick(name); });
        fuzz::require(shown(w) == afterSave, "a saved file opens to the rows the save showed");
        if (!changesOnEveryRead(w, kind)) {
            w.handleEvent([&] { w.SparaClick(); });
            fuzz::require(readWholeFile(path) == bytes, "saving an opened saved file writes the same bytes");
        }
    }
    std::filesystem::remove(path);
    return 0;
}
