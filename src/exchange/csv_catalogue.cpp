// The CSV form of a catalogue, export's writer and import's reader: a header row with the
// kind's column names and one row per record, each cell through the kind description's
// conversion of field values and texts.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "exchange/document_writer.h"
#include "exchange/errors.h"
#include "exchange/exchange.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace belmora::exchange {

namespace {

// Why a number of the other table form is refused: the design programs would read it as
// another number ("1.000" as 1 where the table means 1000).
std::string otherFormReason(std::string_view text, const CsvStyle& style) {
    return style.decimalComma ? "talet \"" + std::string(text) +
                                    "\" har punkt, men med --decimal-comma är decimaltecknet komma och tusental "
                                    "skiljs med blanksteg"
                              : "talet \"" + std::string(text) +
                                    "\" har komma, men utan --decimal-comma är decimaltecknet punkt och tusental "
                                    "skiljs med blanksteg";
}

bool sameNumber(std::string_view imported, std::string_view stored) {
    return isCanonicalNumber(imported) && hasValueOf(imported, stored);
}

class CsvCatalogueReader {
public:
    CsvCatalogueReader(CsvReader& reader, Catalogue& c, const CsvStyle& style, const std::vector<PackedRow>* replaced,
                       const TextRowSink* rowSink)
        : reader_(reader), c_(c), style_(style), replaced_(replaced), rowSink_(rowSink) {}

    void readHeader(const std::vector<CsvField>& header) {
        const auto& fields = c_.layout->columns;
        for (size_t i = 0; i < header.size(); ++i) {
            const std::string name(header[i].text());
            auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldSpec& f) { return f.name == name; });
            if (field == fields.end())
                reader_.fail(i, "", "okänd kolumn \"" + name + "\" (" + columnNames() + ")" + separatorHint(name));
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
    // A header read with the wrong separator is one long unknown column ("Dim;InvDiam;…").
    std::string separatorHint(const std::string& name) const {
        if (name.find_first_of(";,\t|") == std::string::npos) return "";
        return "; tabellen läses med avgränsaren " + separatorName(style_.separator) +
               ", kontrollera --sep (tab för tabbtecken)";
    }

    std::string columnNames() const {
        std::string names;
        for (const FieldSpec& f : c_.layout->columns) names += (names.empty() ? "" : ", ") + std::string(f.name);
        return names;
    }

    void readNumberRow(const std::vector<CsvField>& cells) {
        NumberRow row;
        for (size_t i = 0; i < cells.size(); ++i) {
            const FieldSpec& field = c_.layout->columns[order_[i]];
            const std::string text = withHyphenMinus(std::string(cells[i].text()));
            if (text == "NaN" || text == "Infinity" || text == "-Infinity")
                refuse(reader_.place(i, field.name) + ": " + text + " är inget ändligt tal.");
            try {
                enterFieldText(field, row, text, style_.decimalSeparator());
            } catch (const ConversionError&) {
                if (field.type == FieldType::Int16)
                    reader_.fail(i, field.name, "\"" + text + "\" är inget heltal mellan -32768 och 32767");
                if (numberOfOtherForm(text, style_.decimalSeparator()))
                    reader_.fail(i, field.name, otherFormReason(text, style_));
                reader_.fail(i, field.name, "\"" + text + "\" är inget tal");
            }
        }
        if (++numberRowsRead_ <= kMaxStoreRows) c_.numberRows.push_back(row);
    }

    void readTextRow(const std::vector<CsvField>& cells) {
        if (!textKind_) {
            textKind_ = &describe(*kindOfFile(*c_.layout, ""));
            row_.resize(textKind_->columns.size());
            stored_.resize(textKind_->columns.size());
        }
        const std::vector<GridColumn>& columns = textKind_->columns;
        const PackedRow* before = replaced_ && textRowsRead_ < replaced_->size() ? &(*replaced_)[textRowsRead_] : nullptr;
        ++textRowsRead_;
        for (size_t i = 0; i < cells.size(); ++i) {
            const size_t col = order_[i];
            const FieldSpec& field = c_.layout->columns[col];
            std::string_view& cell = row_[col];
            const bool number = columns[col].holdsNumbers;
            cell = number ? numberCell(i, col, cells[i]) : cells[i].text();
            if (before && number && sameNumber(cell, before->cell(static_cast<int>(col))))
                cell = before->cell(static_cast<int>(col));
            if (auto ch = firstNotInAnsi(cells[i], cell))
                refuse(reader_.place(i, field.name) + ": tecknet " + characterLabel(*ch) +
                       " finns inte i teckentabellen Windows-1252.");
            if (numberLongerThanField(columns[col], field, cell))
                reader_.fail(i, field.name, numberLongerThanFieldReason(field, cell));
        }
        for (std::string_view cell : row_) rowBuilder_.add(cell);
        PackedRow row = rowBuilder_.take();
        if (hasValuesWithoutKey(*textKind_, row)) {
            const size_t key = static_cast<size_t>(std::find(order_.begin(), order_.end(), 0) - order_.begin());
            reader_.fail(key, c_.layout->columns.front().name, rowWithoutKeyReason(*textKind_));
        }
        // A wholly empty row is never written; without a check or a sort that could look at it,
        // it need not be kept either.
        if (row_.front().empty() && !textKind_->checkTexts && !textKind_->sortTexts) return;
        if (rowSink_)
            (*rowSink_)(c_, row);
        else
            c_.textRows.push_back(std::move(row));
    }

    // The first character of the cell to be stored that Windows-1252 lacks. What reading a
    // cell changes (U+2212 made '-', a number's digit groups dropped, a number's text from the
    // file replaced) adds no character, so only a field that had one is looked at again.
    static std::optional<char32_t> firstNotInAnsi(const CsvField& field, std::string_view stored) {
        if (!field.firstNotInAnsi || stored.data() == field.text().data()) return field.firstNotInAnsi;
        return scanText(stored).firstNotInAnsi;
    }

    // A cell of a column of numbers, quoted or not (some spreadsheets quote every cell): a
    // number in the table's form is stored as the kind stores numbers, with a point and
    // without digit groups; a number of the other form is refused; any other text is kept as
    // it stands.
    std::string_view numberCell(size_t i, size_t col, const CsvField& field) {
        const GridColumn& column = textKind_->columns[col];
        const char decimal = style_.decimalSeparator();
        std::string_view cell = field.text();
        // The minus sign U+2212 is outside Windows-1252: only such a cell can hold it.
        if (field.firstNotInAnsi && cell.find('\xE2') != std::string_view::npos) {
            stored_[col] = withHyphenMinus(std::string(cell));
            cell = stored_[col];
        }
        if (numberOfOtherForm(cell, decimal)) reader_.fail(i, c_.layout->columns[col].name, otherFormReason(cell, style_));
        if (storedAsExchanged(column, cell, decimal)) return cell;
        stored_[col] = storedText(column, std::string(cell), decimal);
        return stored_[col];
    }

    CsvReader& reader_;
    Catalogue& c_;
    const CsvStyle& style_;
    const std::vector<PackedRow>* replaced_;
    const TextRowSink* rowSink_; // where text rows go instead of the catalogue, when given
    size_t textRowsRead_ = 0;
    const KindDescription* textKind_ = nullptr;
    std::vector<std::string_view> row_; // the row being read, in the order of the record's fields
    std::vector<std::string> stored_; // a number's stored text where it is not its field's
    RowBuilder rowBuilder_;
    std::vector<size_t> order_; // for each column of the input, its field in the layout
    int numberRowsRead_ = 0;
};

class CsvWriter : public DocumentWriter {
public:
    CsvWriter(const RecordLayout& layout, const std::vector<GridColumn>* textColumns, const CsvStyle& style,
              TextOut& out)
        : layout_(layout), textColumns_(textColumns), style_(style), out_(out), fields_(layout),
          rowRoom_(rowRoom(layout, 6, 3) + kCsvLineEnd.size()) {
        requireSeparatorOutsideNumbers(layout, style, false);
    }

    void head(const Catalogue&) override {
        if (style_.byteOrderMark) out_.append(kUtf8ByteOrderMark);
        for (size_t i = 0; i < layout_.columns.size(); ++i) field(layout_.columns[i].name, false, i == 0);
        out_.append(kCsvLineEnd);
    }

    void numberRow(const NumberRow& row) override {
        for (size_t i = 0; i < layout_.columns.size(); ++i)
            field(fieldText(layout_.columns[i], row, style_.decimalSeparator()), false, i == 0);
        out_.append(kCsvLineEnd);
    }

    // Only a column of numbers changes a text on its way out or in; see numberField.
    void textRow(const unsigned char* record) override {
        const std::vector<GridColumn>& columns = *textColumns_;
        const char decimal = style_.decimalSeparator();
        char* p = out_.room(rowRoom_);
        for (size_t col = 0; col < layout_.columns.size(); ++col) {
            const std::string_view stored = fields_.text(record, col);
            if (col) *p++ = style_.separator;
            if (!columns[col].holdsNumbers) {
                p = putCsvField(p, stored, false, style_.separator);
            } else if (isCanonicalNumber(stored)) {
                // The common case, done here: it goes out with the decimal separator and comes back.
                char* number = p;
                p = putBytes(p, stored);
                std::replace(number, p, '.', decimal);
            } else {
                p = numberField(p, std::string(stored));
            }
        }
        p = putBytes(p, kCsvLineEnd);
        out_.advance(p);
    }

    void end(int) override {}

private:
    // A stored text of a column of numbers that is no canonical number. A number of the other
    // table form ("1,30" from an editor in comma mode, in a table with a decimal point) goes
    // out in the table's form, as the number the design programs read: import would refuse it
    // as it stands. Any other text goes out as it is; a number among them comes back with a
    // point and without digit groups ("1 200" as 1200), any other text as it is.
    char* numberField(char* p, const std::string& text) const {
        const auto number = numberOfOtherForm(text, style_.decimalSeparator());
        return putCsvField(p, number ? *number : text, false, style_.separator);
    }

    // One field after the separator before it (none before the first).
    void field(std::string_view text, bool quoted, bool first) {
        char* p = out_.room(2 * text.size() + 3);
        if (!first) *p++ = style_.separator;
        out_.advance(putCsvField(p, text, quoted, style_.separator));
    }

    const RecordLayout& layout_;
    const std::vector<GridColumn>* textColumns_;
    const CsvStyle& style_;
    TextOut& out_;
    FieldTexts fields_;
    const size_t rowRoom_;
};


} // namespace

std::unique_ptr<DocumentWriter> csvDocumentWriter(const RecordLayout& layout,
                                                  const std::vector<GridColumn>* textColumns, const CsvStyle& style,
                                                  TextOut& out) {
    return std::make_unique<CsvWriter>(layout, textColumns, style, out);
}

void requireSeparatorOutsideNumbers(const RecordLayout& layout, const CsvStyle& style, bool reading) {
    const char sep = style.separator;
    if (layout.numeric() || !(std::isdigit(static_cast<unsigned char>(sep)) || sep == '-' ||
                              (sep == style.decimalSeparator() && !reading)))
        return;
    malformed("Avgränsaren '" + std::string(1, sep) + "' kan stå i ett tal i en fil av slaget " +
               std::string(layout.familyName) + (style.decimalComma ? " med --decimal-comma" : "") +
               "; välj en annan med --sep, till exempel ';'.");
}

void readCsvRows(const std::string& inputName, std::string_view document, const CsvStyle& style, Catalogue& c,
                 const std::vector<PackedRow>* replaced, const TextRowSink* rowSink) {
    requireSeparatorOutsideNumbers(*c.layout, style, true);
    // A byte-order mark says UTF-8 whatever the style says: no Windows-1252 text begins "ï»¿".
    const bool ansi = style.encoding == TextEncoding::Windows1252 && !document.starts_with(kUtf8ByteOrderMark);
    const std::string converted = ansi ? fromAnsi(std::string(document)) : std::string();
    if (ansi) document = converted;
    CsvReader reader(inputName, document, style.separator);
    CsvCatalogueReader rows(reader, c, style, replaced, rowSink);
    std::vector<CsvField> record;
    if (!reader.next(record)) malformed(inputName + ": rubrikraden med kolumnnamnen saknas.");
    rows.readHeader(record);
    while (reader.next(record)) rows.readRow(record);
    if (rows.numberRowsRead() > kMaxStoreRows)
        refuse("Högst " + std::to_string(kMaxStoreRows) + " rader kan sparas i en fil av detta slag; här finns " +
               std::to_string(rows.numberRowsRead()) + ".");
}

} // namespace belmora::exchange
