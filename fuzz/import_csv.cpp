// CSV import: any table, read for the kind and the CSV form its first two bytes choose. What
// import accepts and the writer writes reads back to the same bytes, and survives export and
// import in the same CSV form unchanged but for the numbers of columns of numbers, which come
// back as the same numbers stored with a point (a text cut to its field can become one:
// "1 200x" to "1 200"); from then on it survives unchanged. A table import refuses is refused
// with the command's own Failure.
#include <optional>

#include "exchange/exchange.h"
#include "exchange/errors.h"
#include "fuzz_support.h"
#include "materials/records.h"
#include "platform/errors.h"

using namespace belmora;

namespace {

// The first byte: the layout (its low three bits) and the decimal comma; the second: the
// separator.
struct Choice {
    const RecordLayout* layout;
    exchange::CsvStyle style;
};

Choice choose(const uint8_t*& data, size_t& size) {
    const auto kind = fuzz::take<uint8_t>(data, size);
    const auto sep = fuzz::take<uint8_t>(data, size);
    const auto& layouts = allLayouts();
    const char separators[] = {',', ';', '\t', '|', ' ', '.', '-', ':'};
    return {layouts[(kind & 7) % layouts.size()], {separators[sep % 8], (kind & 0x10) != 0}};
}

// What a CSV has no place for, as import takes it for a new file.
Catalogue frame(const RecordLayout& layout) {
    Catalogue c;
    c.layout = &layout;
    c.header.version = layout.version;
    if (layout.family == FileFamily::Valve) c.kindName = "Styr";
    return c;
}

// The number a stored text of a column of numbers is to the design programs, which take a
// comma or a point alike for the decimal separator; none for another text.
std::optional<double> numberOf(std::string_view stored) {
    try {
        return parseReal(withoutDigitGroups(DecimalFormat(std::string(stored), DecimalMode::Point)), '.');
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// Whether the cells of two files of a text kind differ only in numbers of columns of numbers
// that have the same value.
bool sameButForNumberForms(const RecordLayout& layout, const std::string& a, const std::string& b) {
    const Catalogue x = catalogueFromBytes(layout, a, "fuzz");
    const Catalogue y = catalogueFromBytes(layout, b, "fuzz");
    if (layout.numeric() || x.textRows.size() != y.textRows.size()) return false;
    const auto& columns = describe(*kindOfFile(layout, "")).columns;
    for (size_t r = 0; r < x.textRows.size(); ++r)
        for (size_t col = 0; col < columns.size(); ++col) {
            const std::string_view p = x.textRows[r].cell(static_cast<int>(col));
            const std::string_view q = y.textRows[r].cell(static_cast<int>(col));
            if (p == q) continue;
            const auto number = numberOf(p);
            if (!columns[col].holdsNumbers || !number || number != numberOf(q)) return false;
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Choice choice = choose(data, size);
    const std::string_view table(reinterpret_cast<const char*>(data), size);
    Catalogue imported = frame(*choice.layout);
    try {
        exchange::readCsvRows("fuzz.csv", table, choice.style, imported);
    } catch (const exchange::MalformedInput&) {
        return 0;
    } catch (const exchange::RefusedInput&) {
        return 0;
    }
    std::string written;
    try {
        written = catalogueBytes(imported);
    } catch (const BelmoraError&) {
        return 0;
    }
    if (written.empty()) return 0;
    const Catalogue read = catalogueFromBytes(*choice.layout, written, "fuzz");
    fuzz::require(catalogueBytes(read) == written, "the written file reads back to the same bytes");
    Catalogue again = frame(*choice.layout);
    exchange::readCsvRows("fuzz.csv", fuzz::exportedCsv(*choice.layout, written, choice.style), choice.style, again);
    const std::string once = catalogueBytes(again);
    if (once == written) return 0;
    fuzz::require(sameButForNumberForms(*choice.layout, written, once),
                  "the written file survives export and import but for the form of its numbers");
    Catalogue twice = frame(*choice.layout);
    exchange::readCsvRows("fuzz.csv", fuzz::exportedCsv(*choice.layout, once, choice.style), choice.style, twice);
    fuzz::require(catalogueBytes(twice) == once, "the file that came back survives export and import");
    return 0;
}
