// .xlsx import: any bytes as a workbook, read for the kind its sheet Katalog names. What
// import accepts and the writer writes reads back to the same bytes, and survives export as
// a workbook and import unchanged. A workbook import refuses is refused with the exchange
// layer's errors; no input, a zip bomb included, takes more memory than the reader's limit.
#include "exchange/errors.h"
#include "exchange/xlsx.h"
#include "fuzz_support.h"
#include "materials/records.h"
#include "platform/errors.h"

using namespace belmora;

namespace {

// The layout the workbook's sheet Katalog names; pipes when it names none.
const RecordLayout& namedLayout(const exchange::WorkbookTable& workbook) {
    for (const auto& [name, value] : workbook.catalogueFields)
        for (const RecordLayout* layout : allLayouts())
            if (name == "kind" && layout->familyName == value) return *layout;
    return pipeLayout();
}

// The workbook's catalogue, as import reads it for a new file (the rows of `replaced` keep
// their texts where the numbers have their values).
Catalogue imported(std::string_view bytes, const RecordLayout*& layout, const std::vector<PackedRow>* replaced) {
    const exchange::WorkbookTable workbook = exchange::readWorkbook("fuzz.xlsx", bytes);
    if (!layout) layout = &namedLayout(workbook);
    Catalogue c;
    c.layout = layout;
    c.header.version = layout->version;
    exchange::applyCatalogueFields(workbook, c);
    exchange::readCsvRows(workbook.place, workbook.csv, exchange::kWorkbookTableStyle, c, replaced);
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const RecordLayout* layout = nullptr;
    std::string written;
    try {
        written = catalogueBytes(imported(bytes, layout, nullptr));
    } catch (const BelmoraError&) {
        return 0;
    }
    if (written.empty()) return 0;
    const Catalogue read = catalogueFromBytes(*layout, written, "fuzz");
    fuzz::require(catalogueBytes(read) == written, "the written file reads back to the same bytes");
    const Catalogue again = imported(exchange::xlsxWorkbook(read), layout, &read.textRows);
    fuzz::require(catalogueBytes(again) == written, "the written file survives export and import as a workbook");
    return 0;
}
