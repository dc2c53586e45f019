// CSV import: any table, read for the kind and the CSV form its first two bytes choose. What
// import accepts and the writer writes reads back to the same bytes, and survives export and
// import in the same CSV form unchanged. A table import refuses is refused with the command's
// own Failure.
#include "cli/catalogue.h"
#include "cli/failure.h"
#include "fuzz_support.h"
#include "materials/records.h"
#include "platform/errors.h"

using namespace belmora;

namespace {

// The first byte: the layout (its low three bits) and the decimal comma; the second: the
// separator.
struct Choice {
    const RecordLayout* layout;
    cli::CsvStyle style;
};

Choice choose(const uint8_t*& data, size_t& size) {
    const auto kind = fuzz::take<uint8_t>(data, size);
    const auto sep = fuzz::take<uint8_t>(data, size);
    const auto& layouts = allLayouts();
    const char separators[] = {',', ';', '\t', '|', ' ', '.', '-', ':'};
    return {layouts[(kind & 7) % layouts.size()], {separators[sep % 8], (kind & 0x10) != 0}};
}

// What a CSV has no place for, as import takes it for a new file.
cli::Catalogue frame(const RecordLayout& layout) {
    cli::Catalogue c;
    c.layout = &layout;
    c.header.version = layout.version;
    if (layout.family == FileFamily::Valve) c.kindName = "Styr";
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Choice choice = choose(data, size);
    const std::string_view table(reinterpret_cast<const char*>(data), size);
    cli::Catalogue imported = frame(*choice.layout);
    try {
        cli::readCsvRows("fuzz.csv", table, choice.style, imported);
    } catch (const cli::Failure&) {
        return 0;
    }
    std::string written;
    try {
        written = cli::catalogueBytes(imported);
    } catch (const BelmoraError&) {
        return 0;
    }
    if (written.empty()) return 0;
    const cli::Catalogue read = cli::catalogueFromBytes(*choice.layout, written, "fuzz");
    fuzz::require(cli::catalogueBytes(read) == written, "the written file reads back to the same bytes");
    cli::Catalogue again = frame(*choice.layout);
    cli::readCsvRows("fuzz.csv", fuzz::exportedCsv(*choice.layout, written, choice.style), choice.style, again);
    fuzz::require(cli::catalogueBytes(again) == written, "the written file survives export and import");
    return 0;
}
