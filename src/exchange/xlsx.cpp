/*
 * Turns a catalogue into a two-sheet workbook, and reads a workbook back into a CSV table plus a
 * list of name and value fields. For writing, tableRows and catalogueRows build grids of OutCell,
 * sheetXml renders each grid as a worksheet, and xlsxWorkbook zips the worksheets with fixed
 * package parts. For reading, readWorkbook unzips the bytes, sheetsOf finds the sheets in workbook
 * order through the relationships part, sharedStrings gathers the shared texts, SheetReader turns
 * one sheet into a map of cells keyed by reference, and tableCsv checks the table's shape and
 * renders it as CSV. applyCatalogueFields then writes the fields into a catalogue.
 */
#include "exchange/xlsx.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "exchange/errors.h"
#include "exchange/exchange.h"
#include "exchange/xml.h"
#include "exchange/zip.h"
#include "materials/files.h"
#include "materials/kinds.h"
#include "materials/numbers.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace belmora::exchange {

namespace {

// ---- Writing ----

struct OutCell {
    // The cell's content; an empty text writes no cell at all.
    std::string text;
    // True writes the text as a numeric value in <v>, false as an inline string.
    bool number;
};

// "A", "B", ... "Z", "AA": a column's letters, from 0.
std::string columnLetters(size_t column) {
    std::string letters;
    // Bijective base 26, built last letter first. Column 26 gives n = 27 and letter (26 % 26) = A,
    // then n = 1 and letter A, so "AA". Column 25 gives n = 26 and letter Z, then n = 0, so "Z".
    for (size_t n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

// Renders a grid as a worksheet, where grid row r becomes sheet row r + 1. Every cell carries its
// full reference, so skipped empty cells leave gaps that a reader places correctly instead of
// shifting later cells to the left.
std::string sheetXml(const std::vector<std::vector<OutCell>>& rows) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                      "\n"
                      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string row = std::to_string(r + 1);
        xml += "<row r=\"" + row + "\">";
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const OutCell& cell = rows[r][c];
            // Empty cells are left out. The reader also drops cells with empty text, so an empty
            // cell and a missing one read back the same.
            if (cell.text.empty()) continue;
            const std::string ref = columnLetters(c) + row;
            // A number's text goes into <v> without escaping. A text becomes an escaped inline
            // string with xml:space="preserve", so its leading and trailing spaces survive.
            if (cell.number)
                xml += "<c r=\"" + ref + "\"><v>" + cell.text + "</v></c>";
            else
                xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xmlEscaped(cell.text) +
                       "</t></is></c>";
        }
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}

// Only the three spellings of non-finite values count as non-numbers here. Those are written as
// text cells, while every other text of a number field becomes a numeric cell.
bool isFiniteNumber(const std::string& text) {
    return text != "NaN" && text != "Infinity" && text != "-Infinity";
}

// A text kind's stored text of a column of numbers: a number in its simple form is a numeric
// cell; one with a decimal comma ("1,30") too, with a point, as the CSV form writes it for a
// table with a decimal point; any other text stays a text.
OutCell numberColumnCell(const std::string& stored) {
    // A canonical form is used as it stands. An empty text is marked as text, which sheetXml skips
    // anyway.
    if (isCanonicalNumber(stored)) return {stored, !stored.empty()};
    if (auto number = numberOfOtherForm(stored, '.')) return {*number, true};
    return {stored, false};
}

// Puts a header row of field names first, then a row for each number row with each field formatted
// by fieldText with a decimal point. For layouts that are not numeric, a row for each text row
// follows. Every grid row has one cell per layout field.
std::vector<std::vector<OutCell>> tableRows(const Catalogue& c) {
    const auto& fields = c.layout->columns;
    std::vector<std::vector<OutCell>> rows(1);
    for (const FieldSpec& field : fields) rows[0].push_back({std::string(field.name), false});
    for (const NumberRow& row : c.numberRows) {
        auto& cells = rows.emplace_back();
        for (const FieldSpec& field : fields) {
            std::string text = fieldText(field, row, '.');
            // Non-finite spellings become text cells; see isFiniteNumber.
            const bool number = isFiniteNumber(text);
            cells.push_back({std::move(text), number});
        }
    }
    if (c.layout->numeric()) return rows;
    // The kind's column descriptions are indexed in step with the layout's fields: the
    // holdsNumbers of column col decides how field col's stored text is written.
    const auto& columns = describe(*kindOfFile(*c.layout, "")).columns;
    for (const PackedRow& row : c.textRows) {
        auto& cells = rows.emplace_back();
        for (size_t col = 0; col < fields.size(); ++col) {
            const std::string stored(row.cell(static_cast<int>(col)));
            // Columns that hold numbers go through numberColumnCell. All other columns stay text,
            // even where the text looks numeric.
            cells.push_back(columns[col].holdsNumbers ? numberColumnCell(stored) : OutCell{stored, false});
        }
    }
    return rows;
}

// Builds name and value rows for the second sheet, with names in column A and values in column B;
// readWorkbook reads them back by column and applyCatalogueFields consumes them. The kindName and
// drivKvs rows appear only when the layout has an offset for them. The version is a numeric cell.
std::vector<std::vector<OutCell>> catalogueRows(const Catalogue& c) {
    std::vector<std::vector<OutCell>> rows{{{"kind", false}, {std::string(c.layout->familyName), false}}};
    if (c.layout->kindNameOffset) rows.push_back({{"kindName", false}, {c.kindName, false}});
    rows.push_back({{"version", false}, {std::to_string(c.header.version), true}});
    rows.push_back({{"info1", false}, {c.header.info1, false}});
    rows.push_back({{"info2", false}, {c.header.info2, false}});
    if (c.layout->drivKvsOffset) {
        // drivKvs is written through singleText and becomes a numeric cell unless its text is one
        // of the non-finite spellings.
        const std::string drivKvs = singleText(c.drivKvs);
        rows.push_back({{"drivKvs", false}, {drivKvs, isFiniteNumber(drivKvs)}});
    }
    return rows;
}

// ---- Reading ----

struct Cell {
    // Number cells go into the CSV unquoted; text cells are quoted by quotedCsv.
    enum class Kind { Number, Text } kind;
    std::string text;
};

struct CellRef {
    int row; // from 1
    int column; // from 0
    // Orders by row, then by column, so iterating a map of cells walks the sheet row by row, left
    // to right. tableCsv relies on begin() being the leftmost cell of the topmost row, and on
    // lower_bound({row, 0}) finding a row's first cell.
    bool operator<(const CellRef& o) const { return row != o.row ? row < o.row : column < o.column; }
};

std::string refName(CellRef ref) {
    // Turns a reference back into its name: {row 7, column 2} gives "C7".
    return columnLetters(static_cast<size_t>(ref.column)) + std::to_string(ref.row);
}

// A sheet's size, as Excel has it: no cell lies beyond.
constexpr int kSheetRows = 1048576;
constexpr int kSheetColumns = 16384;

// "C7" → row 7, column 2; nullopt for what is no reference or lies beyond the sheet.
std::optional<CellRef> parseRef(std::string_view text) {
    // Accepts upper-case column letters in bijective base 26, then a decimal row, and nothing
    // else. Each loop stops adding once its value passes the sheet's bound, so the int cannot
    // overflow, and any leftover characters fail the end check. "XFD1" gives 16384, which is
    // column 16383; "XFE1" gives 16385 and nullopt. "c7" leaves column at 0, so it gives nullopt.
    // "A01" is row 1.
    size_t i = 0;
    int column = 0;
    while (i < text.size() && text[i] >= 'A' && text[i] <= 'Z' && column <= kSheetColumns)
        column = column * 26 + (text[i++] - 'A' + 1);
    int row = 0;
    // Marks where the digits begin; i == digits afterwards means the reference has no row number.
    const size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && row <= kSheetRows) row = row * 10 + (text[i++] - '0');
    if (column == 0 || column > kSheetColumns || row == 0 || row > kSheetRows || i == digits || i != text.size())
        return std::nullopt;
    return CellRef{row, column - 1};
}

// A number as a program wrote it, with more significant digits than a spreadsheet keeps
// ("1.2799999999999999" for the double nearest 1.28) taken at the fifteen it keeps ("1.28").
std::string numberText(const std::string& written) {
    // Counts the digits before any exponent, leading zeros included. The text is kept as written
    // if it has 15 digits or fewer, if strtod does not read it to its end, or if its value is not
    // finite. Otherwise %.15g reprints it, and %.15g may choose exponent form for very small or
    // very large values.
    size_t digits = 0;
    for (char c : written) {
        if (c == 'e' || c == 'E') break;
        if (c >= '0' && c <= '9') ++digits;
    }
    char* end = nullptr;
    const double value = std::strtod(written.c_str(), &end);
    if (digits <= 15 || end != written.c_str() + written.size() || !std::isfinite(value)) return written;
    char fifteen[32];
    std::snprintf(fifteen, sizeof fifteen, "%.15g", value);
    return fifteen;
}

// Each message below begins with the place, which readWorkbook builds from the sheet's name, and
// then the cell or range it concerns.
std::string formulaWithoutValueMessage(const std::string& place, const std::string& cell) {
    return place + ", cell " + cell + ": formeln har inget sparat värde; öppna och spara filen i kalkylprogrammet, "
                                      "eller ersätt formeln med sitt värde.";
}

std::string errorValueMessage(const std::string& place, const std::string& cell, const std::string& error) {
    return place + ", cell " + cell + ": cellen har felvärdet " + error + ".";
}

std::string mergedCellMessage(const std::string& place, const std::string& range) {
    return place + ", cell " + range + ": sammanfogade celler i tabellen läses inte; dela upp dem.";
}

std::string secondTableMessage(const std::string& place, const std::string& cell) {
    return place + ", cell " + cell + ": ett värde utanför tabellen; bladet får bara ha en tabell, "
                                      "med rubrikraden överst och utan tomma rader.";
}

// Turns one sheet part into a map of cells, driven by readXml's events. start and end track where
// the parse is, the text handler collects the current cell's value text, and cell() stores the
// value when the c element closes. It holds references to the input name, the place and the shared
// strings, so these must outlive it. cells and merged are read after read returns.
class SheetReader {
public:
    SheetReader(const std::string& inputName, const std::string& place, const std::vector<std::string>& sharedStrings)
        : input_(inputName), place_(place), shared_(sharedStrings) {}

    void read(const std::string& partName, std::string_view xml) {
        XmlHandler handler;
        handler.start = [this](const XmlElement& e) { start(e); };
        handler.end = [this](std::string_view name) { end(name); };
        // Text may arrive in several pieces, and a rich inline string has several t elements, so
        // each piece is appended.
        handler.text = [this](std::string_view text) {
            if (inValue_ || inText_) text_ += text;
        };
        readXml(input_, partName, xml, handler);
    }

    std::map<CellRef, Cell> cells;
    std::vector<std::pair<CellRef, CellRef>> merged;

private:
    void start(const XmlElement& e) {
        if (e.name == "row") {
            const std::string* r = e.attribute("r");
            // A row without r follows the previous row, so after row 3 a row with no r is row 4.
            // An r that strtol cannot read gives 0 and is refused.
            const long row = r ? std::strtol(r->c_str(), nullptr, 10) : row_ + 1L;
            if (row < 1 || row > kSheetRows)
                malformed(notXlsxMessage(input_, place_ + ": rad " + std::to_string(row) + " finns inte"));
            row_ = static_cast<int>(row);
            // Makes the first cell without r in this row column 0.
            column_ = -1;
        } else if (e.name == "c") {
            const std::string* r = e.attribute("r");
            const auto ref = r ? parseRef(*r) : std::nullopt;
            // A cell with no r, or with one that parseRef rejects, takes the column after the
            // previous cell in its row: after C7 it is D7. Outside any row, row_ is 0, and the
            // check below refuses the cell.
            ref_ = ref ? *ref : CellRef{row_, column_ + 1};
            if (ref_.row < 1 || ref_.column >= kSheetColumns)
                malformed(notXlsxMessage(input_, place_ + ": en cell utanför bladet"));
            column_ = ref_.column;
            const std::string* t = e.attribute("t");
            // A cell without t is read as a number.
            type_ = t ? *t : "n";
            // Per-cell state is reset here because cell() reads it when the c element ends.
            hasFormula_ = hasValue_ = false;
            text_.clear();
        } else if (e.name == "f") {
            hasFormula_ = true;
        } else if (e.name == "v") {
            inValue_ = hasValue_ = true;
        } else if (e.name == "is") {
            hasValue_ = true;
        } else if (e.name == "rPh") {
            inPhonetic_ = true;
        } else if (e.name == "t") {
            // Text runs inside a phonetic rPh element are not part of the value.
            inText_ = !inPhonetic_;
        } else if (e.name == "mergeCell") {
            const std::string* range = e.attribute("ref");
            // Unreadable ranges are dropped. "A1:C2" gives {1,0} and {2,2}, and a range without a
            // colon, such as "B2", gives that cell as both ends.
            if (!range) return;
            const size_t colon = range->find(':');
            const auto first = parseRef(range->substr(0, colon));
            const auto last = colon == std::string::npos ? first : parseRef(range->substr(colon + 1));
            if (first && last) merged.emplace_back(*first, *last);
        }
    }

    void end(std::string_view name) {
        // Closing the c element is what stores the cell. The flags limit text collection to v and
        // to non-phonetic t.
        if (name == "v") inValue_ = false;
        else if (name == "t") inText_ = false;
        else if (name == "rPh") inPhonetic_ = false;
        else if (name == "c") cell();
    }

    void cell() {
        // A cell with neither v nor is has no value and is skipped. If it has a formula, it is
        // refused, because there is no stored value to read.
        if (!hasValue_) {
            if (hasFormula_) malformed(formulaWithoutValueMessage(place_, refName(ref_)));
            return;
        }
        // An error type is refused together with its error text. The types s, n and b get their
        // own handling, and every other type is taken as text.
        if (type_ == "e") malformed(errorValueMessage(place_, refName(ref_), text_));
        if (type_ == "s") {
            // strtoul reads a non-number as 0. The index is checked against the shared strings, so
            // without a shared strings part every s cell is refused.
            const size_t index = static_cast<size_t>(std::strtoul(text_.c_str(), nullptr, 10));
            if (index >= shared_.size())
                malformed(notXlsxMessage(input_, place_ + ", cell " + refName(ref_) + ": ogiltig delad text"));
            cells[ref_] = {Cell::Kind::Text, shared_[index]};
        } else if (type_ == "n" || type_ == "b") {
            // Booleans are taken as their stored digits and go through numberText like numbers.
            cells[ref_] = {Cell::Kind::Number, numberText(text_)};
        } else {
            cells[ref_] = {Cell::Kind::Text, text_};
        }
        // An empty value removes the entry. Because cells is indexed by reference, a later cell
        // with the same reference replaces an earlier one, and an empty later cell removes it.
        if (cells[ref_].text.empty()) cells.erase(ref_);
    }

    const std::string& input_;
    const std::string& place_;
    const std::vector<std::string>& shared_;
    // Stays 0 before the first row element, which gets any cell outside a row refused.
    int row_ = 0;
    // Holds the column of the previous cell in the current row, or -1 at a row's start.
    int column_ = -1;
    CellRef ref_{0, 0};
    // Holds the cell's t attribute, or "n" when the attribute is absent.
    std::string type_;
    bool hasFormula_ = false, hasValue_ = false, inValue_ = false, inText_ = false, inPhonetic_ = false;
    std::string text_;
};

// Each si starts a new string, and every non-phonetic t inside it is appended, so the runs of a
// rich-text entry join into one string and index i of the result is shared index i. Without the
// part the list is empty. Text before the first si is dropped.
std::vector<std::string> sharedStrings(const std::string& inputName, const std::map<std::string, std::string>& parts) {
    std::vector<std::string> strings;
    const auto part = parts.find("xl/sharedStrings.xml");
    if (part == parts.end()) return strings;
    bool inText = false, inPhonetic = false;
    XmlHandler handler;
    handler.start = [&](const XmlElement& e) {
        if (e.name == "si") strings.emplace_back();
        else if (e.name == "rPh") inPhonetic = true;
        else if (e.name == "t") inText = !inPhonetic;
    };
    handler.end = [&](std::string_view name) {
        if (name == "t") inText = false;
        else if (name == "rPh") inPhonetic = false;
    };
    handler.text = [&](std::string_view text) {
        if (inText && !strings.empty()) strings.back() += text;
    };
    readXml(inputName, part->first, part->second, handler);
    return strings;
}

struct SheetEntry {
    std::string name;
    std::string part;
};

// The sheets in the workbook's order, each with the part that holds it.
std::vector<SheetEntry> sheetsOf(const std::string& inputName, const std::map<std::string, std::string>& parts) {
    // Both parts are needed: the workbook lists sheets by relationship id, and only the
    // relationships part says which part holds each sheet.
    const auto workbook = parts.find("xl/workbook.xml");
    const auto rels = parts.find("xl/_rels/workbook.xml.rels");
    if (workbook == parts.end() || rels == parts.end()) malformed(notXlsxMessage(inputName, "xl/workbook.xml saknas"));
    // Maps each relationship id to a part name. A relative Target is placed under xl/, so
    // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml". An absolute
    // "/xl/worksheets/sheet1.xml" loses its slash, matching the names in parts.
    std::map<std::string, std::string> targets;
    XmlHandler relations;
    relations.start = [&](const XmlElement& e) {
        const std::string* id = e.attribute("Id");
        const std::string* target = e.attribute("Target");
        if (e.name != "Relationship" || !id || !target) return;
        targets[*id] = target->starts_with('/') ? target->substr(1) : "xl/" + *target;
    };
    readXml(inputName, rels->first, rels->second, relations);
    std::vector<SheetEntry> sheets;
    XmlHandler book;
    book.start = [&](const XmlElement& e) {
        const std::string* name = e.attribute("name");
        // Attributes are matched by local name, so this finds the sheet's r:id. A sheet without a
        // name, without an id or without a known relationship is skipped.
        const std::string* id = e.attribute("id");
        if (e.name != "sheet" || !name || !id || !targets.count(*id)) return;
        sheets.push_back({*name, targets[*id]});
    };
    readXml(inputName, workbook->first, workbook->second, book);
    // An empty list is refused here, before readWorkbook takes the first sheet.
    if (sheets.empty()) malformed(notXlsxMessage(inputName, "arbetsboken har inget blad"));
    return sheets;
}

// Parses one sheet part into cells. Merged ranges are handed back only when merged is not null.
std::map<CellRef, Cell> sheetCells(const std::string& inputName, const std::map<std::string, std::string>& parts,
                                   const SheetEntry& sheet, const std::vector<std::string>& shared,
                                   std::vector<std::pair<CellRef, CellRef>>* merged, const std::string& place) {
    const auto part = parts.find(sheet.part);
    if (part == parts.end()) malformed(notXlsxMessage(inputName, sheet.part + " saknas"));
    SheetReader reader(inputName, place, shared);
    reader.read(part->first, part->second);
    if (merged) *merged = reader.merged;
    return std::move(reader.cells);
}

// Quotes every text and doubles each quote inside it, so a"b gives "a""b". Commas and line breaks
// inside a text therefore stay in one field.
std::string quotedCsv(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The table: the first row with a value is the header, its first to last value the
// columns, and the rows below it down to the first without a value the records.
std::string tableCsv(const std::map<CellRef, Cell>& cells, const std::vector<std::pair<CellRef, CellRef>>& merged,
                     const std::string& place) {
    // An empty sheet gives an empty document.
    if (cells.empty()) return "";
    // The header is the topmost row with any cell; its leftmost cell gives the first column and
    // its rightmost cell the last. Empty cells between them are allowed.
    const int header = cells.begin()->first.row;
    int first = cells.begin()->first.column, last = first;
    for (const auto& [ref, cell] : cells)
        if (ref.row == header) last = ref.column;
    int lastRow = header;
    // Extends the table while the next row has any cell. lower_bound({lastRow + 1, 0}) finds the
    // first cell at or below that row, and a cell in any later row ends the table. Cells in rows
    // 3, 4 and 5 but none in row 6 give lastRow 5.
    while (true) {
        const auto next = cells.lower_bound({lastRow + 1, 0});
        if (next == cells.end() || next->first.row != lastRow + 1) break;
        ++lastRow;
    }
    // Any cell below the table, or left or right of its columns, is refused as a second table. No
    // cell can lie above it, since the header is the topmost row.
    for (const auto& [ref, cell] : cells)
        if (ref.row > lastRow || ref.column < first || ref.column > last) malformed(secondTableMessage(place, refName(ref)));
    // Refuses any merged range that overlaps the table's rectangle at all, including one reaching
    // in from outside.
    for (const auto& [from, to] : merged)
        if (from.row <= lastRow && to.row >= header && from.column <= last && to.column >= first)
            malformed(mergedCellMessage(place, refName(from) + ":" + refName(to)));
    // Writes one CRLF for each row above the header, so line n of the CSV is row n of the sheet. A
    // header in row 3 puts "\r\n\r\n" before it.
    std::string csv(static_cast<size_t>(header - 1) * 2, '\0');
    for (size_t i = 0; i < csv.size(); i += 2) csv.replace(i, 2, "\r\n");
    for (int row = header; row <= lastRow; ++row) {
        for (int column = first; column <= last; ++column) {
            // Each row gets last - first + 1 fields, and a missing cell leaves its field empty
            // between commas.
            if (column > first) csv += ',';
            const auto cell = cells.find({row, column});
            if (cell == cells.end()) continue;
            csv += cell->second.kind == Cell::Kind::Number ? cell->second.text : quotedCsv(cell->second.text);
        }
        csv += "\r\n";
    }
    return csv;
}

} // namespace

// Builds the fixed package. The content types declare both sheets, and the root relationship
// points at the workbook. The workbook names sheet 1 after the kind and sheet 2 kCatalogueSheet,
// and links them through rId1 and rId2, which the workbook relationships map to the two worksheet
// parts. Those targets resolve under xl/ exactly as sheetsOf reads them back.
std::string xlsxWorkbook(const Catalogue& c) {
    const std::string kind(c.layout->familyName);
    ZipWriter zip;
    zip.add("[Content_Types].xml",
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            "\n"
            R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
            R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
            R"(<Default Extension="xml" ContentType="application/xml"/>)"
            R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
            R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
            R"(<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
            R"(</Types>)");
    zip.add("_rels/.rels",
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            "\n"
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
            R"(</Relationships>)");
    // The kind's name is escaped for the attribute; kCatalogueSheet is a fixed name and is
    // inserted as it stands.
    zip.add("xl/workbook.xml",
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            "\n"
            R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
            R"(<sheet name=")" + xmlEscaped(kind) + R"(" sheetId="1" r:id="rId1"/>)"
            R"(<sheet name=")" + std::string(kCatalogueSheet) + R"(" sheetId="2" r:id="rId2"/>)"
            R"(</sheets></workbook>)");
    zip.add("xl/_rels/workbook.xml.rels",
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            "\n"
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>)"
            R"(</Relationships>)");
    zip.add("xl/worksheets/sheet1.xml", sheetXml(tableRows(c)));
    zip.add("xl/worksheets/sheet2.xml", sheetXml(catalogueRows(c)));
    return zip.finish();
}

// Takes the table from the first sheet in workbook order, whatever that sheet's name. Fields come
// only from later sheets named kCatalogueSheet. The shared strings are read once and used for
// every sheet.
WorkbookTable readWorkbook(const std::string& inputName, std::string_view bytes) {
    const auto parts = unzip(inputName, bytes);
    const std::vector<SheetEntry> sheets = sheetsOf(inputName, parts);
    const std::vector<std::string> shared = sharedStrings(inputName, parts);
    WorkbookTable table;
    table.place = "Blad " + sheets.front().name;
    std::vector<std::pair<CellRef, CellRef>> merged;
    const auto cells = sheetCells(inputName, parts, sheets.front(), shared, &merged, table.place);
    table.csv = tableCsv(cells, merged, table.place);
    for (size_t s = 1; s < sheets.size(); ++s) {
        if (sheets[s].name != kCatalogueSheet) continue;
        const auto fields = sheetCells(inputName, parts, sheets[s], shared, nullptr, "Blad " + sheets[s].name);
        // Each non-empty cell in column A gives a name. It is paired with column B of the same
        // row, or with "" when B is missing or empty, in row order.
        for (const auto& [ref, cell] : fields) {
            if (ref.column != 0) continue;
            const auto value = fields.find({ref.row, 1});
            table.catalogueFields.emplace_back(cell.text, value == fields.end() ? "" : value->second.text);
        }
    }
    return table;
}

// Applies the fields in row order, so a later row with a repeated name wins. Unknown names are
// ignored, and a name absent from the sheet leaves the catalogue's value unchanged. kind is only
// checked against the layout and is never stored.
void applyCatalogueFields(const WorkbookTable& workbook, Catalogue& c) {
    const std::string place = "Blad " + std::string(kCatalogueSheet);
    for (const auto& [name, value] : workbook.catalogueFields) {
        if (name == "kind" && value != c.layout->familyName)
            malformed(place + ": utfilen har filändelsen " + std::string(c.layout->extension) + " men kind är \"" +
                      value + "\".");
        // Checks these texts for characters outside Windows-1252 before any of them is stored.
        if (name == "kindName" || name == "info1" || name == "info2") {
            if (auto ch = scanText(value).firstNotInAnsi)
                refuse(place + ": " + name + ": tecknet " + characterLabel(*ch) +
                       " finns inte i teckentabellen Windows-1252.");
        }
        // kindName and drivKvs are taken only when the layout has an offset for them, matching
        // what catalogueRows writes.
        if (name == "kindName" && c.layout->kindNameOffset) c.kindName = value;
        if (name == "info1") c.header.info1 = value;
        if (name == "info2") c.header.info2 = value;
        // Only a ConversionError from the calls below is caught, and it becomes the not-a-number
        // message showing the value.
        try {
            if (name == "version") {
                c.header.version = parseInt16(value);
                requireCurrentVersion(*c.layout, c.header.version);
            }
            if (name == "drivKvs" && c.layout->drivKvsOffset) c.drivKvs = parseSingle(value, '.');
        } catch (const ConversionError&) {
            malformed(place + ": " + name + " är inget tal (\"" + value + "\").");
        }
    }
}

// Reads the catalogue at path and builds its workbook bytes.
std::string exportXlsx(const std::string& path, const RecordLayout& layout) {
    return xlsxWorkbook(readCatalogue(path, layout));
}

} // namespace belmora::exchange
