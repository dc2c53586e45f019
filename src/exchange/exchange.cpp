/*
 * Shared helpers of export and import: comparing a document's number with the text of the cell it
 * replaces, labelling a character, telling a document's form from its file name, guessing a CSV
 * table's style, and the two entry points. readDocument builds a head catalogue from `current` and
 * hands it on by form. JSON builds and returns its own catalogue. A workbook and a CSV table fill
 * the head through readCsvRows. documentOf writes a workbook directly and any other form through
 * exportBytes, over the catalogue's bytes.
 */
#include "exchange/exchange.h"

#include <cstdio>
#include <optional>

#include "exchange/json.h"
#include "exchange/xlsx.h"
#include "materials/files.h"
#include "materials/numbers.h"
#include "platform/file_io.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace belmora::exchange {

namespace {

// The number a stored text holds, written with a point or a comma.
std::optional<double> storedNumber(const std::string& text) {
    try {
        // Any text that does not parse gives no value, so hasValueOf then answers false.
        return parseReal(DecimalFormat(text, DecimalMode::Point), '.');
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

} // namespace

bool hasValueOf(std::string_view number, std::string_view stored) {
    // Both texts must parse and be equal as doubles ("7" and "7.0" are both 7). A stored text with
    // no number gives false, even when `number` holds none either.
    const auto before = storedNumber(std::string(stored));
    return before && *before == storedNumber(std::string(number));
}

std::string characterLabel(char32_t codePoint) {
    char code[16];
    // "U+%04X" pads to four digits ("U+0041" for 'A'), and the largest code point, "U+10FFFF",
    // still fits in 16 bytes.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    std::string label = "'";
    appendUtf8(label, codePoint);
    return label + "' (" + code + ")";
}

DocumentForm documentFormOf(const std::string& path) {
    // Lowercased so that ".XLSX" or ".Json" choose their form too.
    const std::string name = utf8Lower(path);
    auto endsWith = [&name](std::string_view ending) {
        return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
    };
    return endsWith(".xlsx") ? DocumentForm::Xlsx : endsWith(".json") ? DocumentForm::Json : DocumentForm::Csv;
}

CsvStyle styleOfTable(std::string_view document) {
    CsvStyle style;
    const bool marked = document.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
    // The text up to the first CR or LF, or the whole document if it has neither. Any ';' in that
    // line, even one inside a quoted header, selects ';' and a decimal comma.
    const std::string_view firstLine = document.substr(0, document.find_first_of("\r\n"));
    if (firstLine.find(';') != std::string_view::npos) {
        style.separator = ';';
        style.decimalComma = true;
    }
    style.encoding = marked || scanText(document).validUtf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    return style;
}

Catalogue readDocument(const std::string& path, const RecordLayout& layout, const Catalogue& current) {
    const InputDocument input(path, InputDocument::Bytes::Copied);
    const std::string name = baseNameOf(path) + extensionOf(path);
    // Only a text kind's rows can keep the texts of numbers, so a number kind passes no rows to
    // compare with.
    const std::vector<PackedRow>* replaced = layout.numeric() ? nullptr : &current.textRows;
    Catalogue head;
    head.layout = &layout;
    // The head starts with current's information lines, kind name and drive pressure; a workbook's
    // sheet may replace them through applyCatalogueFields.
    head.header = current.header;
    head.header.version = layout.version;
    head.kindName = current.kindName;
    head.drivKvs = current.drivKvs;
    switch (documentFormOf(path)) {
    // The JSON reader returns a catalogue of its own, so the head prepared above is not used here.
    case DocumentForm::Json: return catalogueFromJson(name, input.text(), layout, replaced);
    case DocumentForm::Xlsx: {
        const WorkbookTable workbook = readWorkbook(name, input.text());
        applyCatalogueFields(workbook, head);
        readCsvRows(workbook.place, workbook.csv, kWorkbookTableStyle, head, replaced);
        return head;
    }
    case DocumentForm::Csv: readCsvRows(name, input.text(), styleOfTable(input.text()), head, replaced); return head;
    }
    // Reached only for a value outside the enumeration.
    return head;
}

std::string documentOf(const Catalogue& catalogue, DocumentForm form, const CsvStyle& csvStyle) {
    if (form == DocumentForm::Xlsx) return xlsxWorkbook(catalogue);
    TextOut out;
    exportBytes(*catalogue.layout, catalogueBytes(catalogue), ExportForm{form == DocumentForm::Csv, csvStyle}, out);
    return std::string(out.text());
}

} // namespace belmora::exchange
