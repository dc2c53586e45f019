// JSON import: any document, read for the file kind it names. What import accepts and the
// writer writes reads back to the same bytes, and survives export and import unchanged.
#include "exchange/json.h"
#include "fuzz_support.h"
#include "materials/records.h"
#include "platform/errors.h"

using namespace belmora;

namespace {

// The layout the document names; the input is skipped when it names none.
const RecordLayout* namedLayout(std::string_view document) {
    try {
        const exchange::JsonValue root = exchange::parseJson(document);
        const exchange::JsonValue* kind = root.member("kind");
        for (const RecordLayout* layout : allLayouts())
            if (kind && layout->familyName == kind->text) return layout;
    } catch (const exchange::JsonSyntaxError&) {
    }
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    // Every document, whatever it names, passes through import for one kind.
    const RecordLayout* layout = namedLayout(document);
    if (!layout) layout = &pipeLayout();
    Catalogue imported;
    try {
        imported = exchange::catalogueFromJson("fuzz.json", document, *layout);
    } catch (const BelmoraError&) {
        return 0;
    }
    std::string written;
    try {
        written = catalogueBytes(imported);
    } catch (const BelmoraError&) {
        return 0;
    }
    if (written.empty() || imported.numberRows.size() > kMaxStoreRows) return 0;
    const Catalogue read = catalogueFromBytes(*layout, written, "fuzz");
    fuzz::require(catalogueBytes(read) == written, "the written file reads back to the same bytes");
    const Catalogue again = exchange::catalogueFromJson("fuzz.json", fuzz::exportedJson(*layout, written), *layout);
    fuzz::require(catalogueBytes(again) == written, "the written file survives export and import");
    return 0;
}
