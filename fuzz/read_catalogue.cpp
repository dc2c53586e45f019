// The record readers: any bytes as a file of any of the seven layouts (the first byte picks
// the layout), read as the editor and belmora-cli read them. What is read survives export
// and import unchanged, and writing it again and reading that back gives the same bytes, as
// do export and import of what was written.
#include <cmath>

#include "fuzz_support.h"
#include "materials/records.h"
#include "platform/errors.h"
#include "platform/text.h"

using namespace belmora;

namespace {

bool holdsControlCharacter(const Catalogue& c) {
    for (const std::string* text : {&c.header.info1, &c.header.info2, &c.kindName})
        if (scanText(*text).firstControl) return true;
    for (const PackedRow& row : c.textRows)
        for (int col = 0; col < row.cellCount(); ++col)
            if (scanText(row.cell(col)).firstControl) return true;
    return false;
}

bool importable(const Catalogue& c) {
    // Import refuses what the design programs cannot compute with, valve files of no valve
    // kind and texts with control characters a material file should not hold.
    if (holdsControlCharacter(c)) return false;
    for (const NumberRow& row : c.numberRows)
        for (float v : row.v)
            if (!std::isfinite(v)) return false;
    if (!std::isfinite(c.drivKvs)) return false;
    return c.layout->family != FileFamily::Valve || valveKindByName(c.kindName).has_value();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& layouts = allLayouts();
    const RecordLayout& layout = *layouts[data[0] % layouts.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    Catalogue read;
    try {
        read = catalogueFromBytes(layout, bytes, "fuzz");
    } catch (const BelmoraError&) {
        return 0; // another version, too many rows, shorter than a record
    }
    if (!importable(read)) return 0;

    const std::string json = fuzz::exportedJson(layout, bytes);
    const Catalogue imported = exchange::catalogueFromJson("fuzz.json", json, layout);
    fuzz::require(fuzz::sameContent(read, imported), "export then import gives back what was read");

    const std::string written = catalogueBytes(read);
    if (written.empty()) return 0; // text rows whose first column is empty are not written
    const std::string rewritten = catalogueBytes(catalogueFromBytes(layout, written, "fuzz"));
    fuzz::require(rewritten == written, "what the writer wrote is read and written again unchanged");
    const Catalogue reimported = exchange::catalogueFromJson("fuzz.json", fuzz::exportedJson(layout, written), layout);
    fuzz::require(catalogueBytes(reimported) == written, "what the writer wrote survives export and import");
    return 0;
}
