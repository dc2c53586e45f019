// The CSV form of a catalogue: a header row with the kind's column names and one row per
// record, each cell through the kind description's conversion of field values and texts.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "cli/catalogue.h"
#include "cli/failure.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace belmora::cli {

namespace {

// The columns of a text kind's rows, which follow its record's fields one to one.
const std::vector<GridColumn>& textColumnsOf(const RecordLayout& layout) {
    return describe(*kindOfFile(layout, "")).columns;
}

// A separator that can stand inside an unquoted number would force numbers into quotes, and
// a text kind's number in quotes reads as a text.
void requireSeparatorOutsideNumbers(const RecordLayout& layout, const CsvStyle& style) {
    const char sep = style.separator;
    if (layout.numeric() || !(std::isdigit(static_cast<unsigned char>(sep)) || sep == '-' ||
                              sep == style.decimalSeparator()))
        return;
    usageError("Avgränsaren '" + std::string(1, sep) + "' kan stå i ett tal i en fil av slaget " +
               std::string(layout.familyName) + (style.decimalComma ? " med --decimal-comma" : "") +
               "; välj en annan med --sep, till exempel ';'.");
}

// One field after the separator before it (none before the first).
void appendField(TextOut& out, std::string_view text, bool quoted, char separator, bool first) {
    char* p = out.room(2 * text.size() + 3);
    if (!first) *p++ = separator;
    out.advance(putCsvField(p, text, quoted, separator));
}

void appendNumberRow(TextOut& out, const RecordLayout& layout, const NumberRow& row, const CsvStyle& style) {
    for (size_t i = 0; i < layout.columns.size(); ++i)
        appendField(out, fieldText(layout.columns[i], row, style.decimalSeparator()), false, style.separator, i == 0);
    out.append(kCsvLineEnd);
}

// A text that would come back as another text unquoted (a stored "1,30" where a decimal comma
// is read as a number's) is quoted: a quoted cell is taken as it stands. Only a column of
// numbers changes a text on its way out or in.
void appendTextRow(TextOut& out, const std::vector<GridColumn>& columns, const PackedRow& row,
                   const CsvStyle& style) {
    const char decimal = style.decimalSeparator();
    size_t col = 0;
    row.forEachCell(static_cast<int>(columns.size()), [&](std::string_view stored) {
        const bool first = col == 0;
        const GridColumn& column = columns[col++];
        if (!column.holdsNumbers) {
            appendField(out, stored, false, style.separator, first);
            return;
        }
        if (isCanonicalNumber(stored)) {
            // The common case, done here: it goes out with the decimal separator and comes back.
            char* p = out.room(stored.size() + 1);
            if (!first) *p++ = style.separator;
            char* number = p;
            p = std::copy(stored.begin(), stored.end(), p);
            std::replace(number, p, '.', decimal);
            out.advance(p);
            return;
        }
        const std::string text(stored);
        appendField(out, text, storedText(column, text, decimal) != text, style.separator, first);
    });
    out.append(kCsvLineEnd);
}

// The number a stored text holds, written with a point or a comma.
std::optional<double> storedNumber(const std::string& text) {
    try {
        return parseReal(DecimalFormat(text, DecimalMode::Point), '.');
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

bool sameNumber(const std::string& imported, std::string_view stored) {
    if (!isCanonicalNumber(imported)) return false;
    const auto before = storedNumber(std::string(stored));
    return before && *before == storedNumber(imported);
}

class CsvCatalogueReader {
public:
    CsvCatalogueReader(CsvReader& reader, Catalogue& c, const CsvStyle& style, const std::vector<PackedRow>* replaced)
        : reader_(reader), c_(c), style_(style), replaced_(replaced) {}

    void readHeader(const std::vector<CsvField>& header) {
        const auto& fields = c_.layout->columns;
        for (size_t i = 0; i < header.size(); ++i) {
            const std::string& name = header[i].text;
            auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldSpec& f) { return f.name == name; });
            if (field == fields.end())
                reader_.fail(i, "", "okänd kolumn \"" + name + "\" (" + columnNames() + ")");
            const size_t index = static_cast<size_t>(field - fields.begin());
            if (std::find(order_.begin(), order_.end(), index) != order_.end())
                reader_.fail(i, "", "kolumnen \"" + name + "\" finns två gånger");
            order_.push_back(index);
        }
        for (size_t f = 0; f < fields.size(); ++f)
            if (std::find(order_.begin(), order_.end(), f) == order_.end())
                reader_.fail("kolumnen \"" + std::string(fields[f].name) + "\" saknas i rubrikraden");
    }

    void readRow(const std::vector<CsvField>& cells) {
        if (cells.size() != order_.size())
            reader_.fail(std::to_string(cells.size()) + " fält, men rubrikraden har " + std::to_string(order_.size()));
        if (c_.layout->numeric())
            readNumberRow(cells);
        else
            readTextRow(cells);
    }

    // Pipe and valve rows beyond what a file can hold are counted, not kept.
    int numberRowsRead() const { return numberRowsRead_; }

private:
    std::string columnNames() const {
        std::string names;
        for (const FieldSpec& f : c_.layout->columns) names += (names.empty() ? "" : ", ") + std::string(f.name);
        return names;
    }

    void readNumberRow(const std::vector<CsvField>& cells) {
        NumberRow row;
        for (size_t i = 0; i < cells.size(); ++i) {
            const FieldSpec& field = c_.layout->columns[order_[i]];
            const std::string& text = cells[i].text;
            if (text == "NaN" || text == "Infinity" || text == "-Infinity")
                refuse(reader_.place(i, field.name) + ": " + text + " är inget ändligt tal.");
            try {
                enterFieldText(field, row, text, style_.decimalSeparator());
            } catch (const ConversionError&) {
                reader_.fail(i, field.name,
                             field.type == FieldType::Int16 ? "\"" + text + "\" är inget heltal mellan -32768 och 32767"
                                                            : "\"" + text + "\" är inget tal");
            }
        }
        if (++numberRowsRead_ <= kMaxStoreRows) c_.numberRows.push_back(row);
    }

    void readTextRow(const std::vector<CsvField>& cells) {
        const std::vector<GridColumn>& columns = textColumnsOf(*c_.layout);
        row_.resize(columns.size());
        const PackedRow* before = replaced_ && textRowsRead_ < replaced_->size() ? &(*replaced_)[textRowsRead_] : nullptr;
        ++textRowsRead_;
        for (size_t i = 0; i < cells.size(); ++i) {
            const size_t col = order_[i];
            std::string& cell = row_[col];
            cell = cells[i].quoted ? cells[i].text : storedText(columns[col], cells[i].text, style_.decimalSeparator());
            if (before && !cells[i].quoted && columns[col].holdsNumbers &&
                sameNumber(cell, before->cell(static_cast<int>(col))))
                cell = before->cell(static_cast<int>(col));
            const FieldSpec& field = c_.layout->columns[col];
            if (auto ch = firstCharacterNotInAnsi(cell))
                refuse(reader_.place(i, field.name) + ": tecknet " + characterLabel(*ch) +
                       " finns inte i teckentabellen Windows-1252.");
            if (numberLongerThanField(columns[col], field, cell))
                reader_.fail(i, field.name, numberLongerThanFieldReason(field, cell));
        }
        // A row without its first column is never written; without a check or a sort that
        // could look at it, it need not be kept either.
        const KindDescription& kind = describe(*kindOfFile(*c_.layout, ""));
        if (row_.front().empty() && !kind.checkTexts && !kind.sortTexts) return;
        for (const std::string& cell : row_) rowBuilder_.add(cell);
        c_.textRows.push_back(rowBuilder_.take());
    }

    CsvReader& reader_;
    Catalogue& c_;
    const CsvStyle& style_;
    const std::vector<PackedRow>* replaced_;
    size_t textRowsRead_ = 0;
    std::vector<std::string> row_; // the row being read, in the order of the record's fields
    RowBuilder rowBuilder_;
    std::vector<size_t> order_; // for each column of the input, its field in the layout
    int numberRowsRead_ = 0;
};

} // namespace

void writeCatalogueCsv(const Catalogue& c, const CsvStyle& style, TextOut& out) {
    requireSeparatorOutsideNumbers(*c.layout, style);
    for (size_t i = 0; i < c.layout->columns.size(); ++i)
        appendField(out, c.layout->columns[i].name, false, style.separator, i == 0);
    out.append(kCsvLineEnd);
    for (const NumberRow& row : c.numberRows) appendNumberRow(out, *c.layout, row, style);
    if (c.textRows.empty()) return;
    const std::vector<GridColumn>& columns = textColumnsOf(*c.layout);
    for (const PackedRow& row : c.textRows) {
        appendTextRow(out, columns, row, style);
        out.rowDone();
    }
}

void readCsvRows(const std::string& inputName, std::string_view document, const CsvStyle& style, Catalogue& c,
                 const std::vector<PackedRow>* replaced) {
    requireSeparatorOutsideNumbers(*c.layout, style);
    CsvReader reader(inputName, document, style.separator);
    CsvCatalogueReader rows(reader, c, style, replaced);
    std::vector<CsvField> record;
    if (!reader.next(record)) usageError(inputName + ": rubrikraden med kolumnnamnen saknas.");
    rows.readHeader(record);
    while (reader.next(record)) rows.readRow(record);
    if (rows.numberRowsRead() > kMaxStoreRows)
        refuse("Högst " + std::to_string(kMaxStoreRows) + " rader kan sparas i en fil av detta slag; här finns " +
               std::to_string(rows.numberRowsRead()) + ".");
}

} // namespace belmora::cli
