// The JSON form of a catalogue: its reader, which names the place of every complaint, and
// export's writer.
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <optional>
#include <set>

#include "exchange/document_writer.h"
#include "exchange/errors.h"
#include "exchange/exchange.h"
#include "exchange/json.h"
#include "materials/files.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace belmora::exchange {

namespace {

using Type = JsonValue::Type;

// Where a value stands in the document ("info[0]", "rows[3][1] (InvDiam)"), for the time of
// one call. A row's values are put into words only when there is something to complain about.
class Place {
public:
    Place(const std::string& words) : words_(words) {}
    Place(const char* words) : words_(words) {}
    explicit Place(size_t row) : row_(row) {}
    Place(size_t row, size_t item, std::string_view field) : row_(row), item_(item), field_(field) {}

    std::string words() const {
        if (!row_) return std::string(words_);
        std::string words = "rows[" + std::to_string(*row_) + "]";
        if (item_) words += "[" + std::to_string(*item_) + "] (" + std::string(field_) + ")";
        return words;
    }

private:
    std::string_view words_;
    std::optional<size_t> row_, item_;
    std::string_view field_;
};

std::string typeName(Type type) {
    switch (type) {
    case Type::Null: return "null";
    case Type::Boolean: return "sanningsvärde";
    case Type::Number: return "tal";
    case Type::String: return "sträng";
    case Type::Array: return "lista";
    default: return "objekt";
    }
}

// Reads the JSON form of a catalogue; every complaint names the input, the line and column
// and the place in the document ("rows[3][1] (InvDiam)").
class CatalogueReader {
public:
    CatalogueReader(std::string inputName, std::string_view document, const std::vector<PackedRow>* replaced,
                    const TextRowSink* rowSink)
        : inputName_(std::move(inputName)), document_(document), replaced_(replaced), rowSink_(rowSink) {}

    // Everything but the rows, which come one at a time to readRow. The document's "rows" is
    // checked to be a list.
    Catalogue readHead(const JsonValue& root, const RecordLayout& outputLayout) {
        expectType(root, Type::Object, "JSON-dokumentet");
        for (const auto& [name, value] : root.members)
            if (!kKnownFields.count(name)) fail(value, name, "okänt fält");
        Catalogue c;
        c.layout = &layoutOf(field(root, "kind"));
        if (c.layout != &outputLayout)
            malformed("Utfilen har filändelsen " + std::string(outputLayout.extension) + " men kind är \"" +
                       std::string(c.layout->familyName) + "\" (" + std::string(c.layout->extension) + ").");
        c.header.version = readVersion(field(root, "version"), *c.layout);
        readInfo(field(root, "info"), c.header);
        readKindName(root, c);
        readDrivKvs(root, c);
        order_ = columnOrder(field(root, "columns"), *c.layout);
        if (!c.layout->numeric()) {
            textKind_ = &describe(*kindOfFile(*c.layout, ""));
            textColumns_ = &textKind_->columns;
        }
        expectType(field(root, "rows"), Type::Array, "rows");
        return c;
    }

    void readRow(const JsonValue& row, size_t r, Catalogue& c) {
        const auto& fields = c.layout->columns;
        expectType(row, Type::Array, Place(r));
        if (row.items.size() != order_.size())
            fail(row, Place(r), std::to_string(order_.size()) + " värden förväntades, inte " +
                                    std::to_string(row.items.size()));
        NumberRow numbers;
        texts_.resize(fields.size());
        const PackedRow* before = replaced_ && r < replaced_->size() ? &(*replaced_)[r] : nullptr;
        for (size_t i = 0; i < order_.size(); ++i) {
            const size_t col = order_[i];
            const FieldSpec& f = fields[col];
            const Place where(r, i, f.name);
            if (c.layout->numeric()) {
                number(row.items[i], f, numbers, where);
                continue;
            }
            const JsonValue& v = row.items[i];
            texts_[col] = cellText(v, (*textColumns_)[col], f, where);
            if (before && v.type == Type::Number && hasValueOf(v.text, before->cell(static_cast<int>(col))))
                texts_[col] = before->cell(static_cast<int>(col));
        }
        if (c.layout->numeric()) {
            c.numberRows.push_back(numbers);
            return;
        }
        for (std::string_view text : texts_) rowBuilder_.add(text);
        PackedRow packed = rowBuilder_.take();
        if (hasValuesWithoutKey(*textKind_, packed)) {
            const size_t key = static_cast<size_t>(std::find(order_.begin(), order_.end(), 0) - order_.begin());
            fail(row.items[key], Place(r, key, fields.front().name), rowWithoutKeyReason(*textKind_));
        }
        if (rowSink_)
            (*rowSink_)(c, packed);
        else
            c.textRows.push_back(std::move(packed));
    }

private:
    inline static const std::set<std::string> kKnownFields{"kind", "kindName", "version", "info",
                                                             "drivKvs", "columns", "rows"};

    // "indata.json, rad 3, kolumn 7"
    std::string placeOf(const JsonValue& v) const {
        const TextPosition p = positionOf(document_, v.offset);
        return inputName_ + ", rad " + std::to_string(p.line) + ", kolumn " + std::to_string(p.column);
    }

    [[noreturn]] void fail(const JsonValue& at, const Place& where, const std::string& what) const {
        malformed(placeOf(at) + ": " + where.words() + ": " + what + ".");
    }

    void expectType(const JsonValue& v, Type type, const Place& where) const {
        if (v.type != type) fail(v, where, typeName(type) + " förväntades, inte " + typeName(v.type));
    }

    const JsonValue& field(const JsonValue& root, const std::string& name) const {
        const JsonValue* v = root.member(name);
        if (!v) fail(root, name, "fältet saknas");
        return *v;
    }

    // A text for a short string: Windows-1252 must be able to hold every character.
    const std::string& text(const JsonValue& v, const Place& where) const {
        expectType(v, Type::String, where);
        if (auto ch = scanText(v.text).firstNotInAnsi)
            refuse(placeOf(v) + ": " + where.words() + ": tecknet " + characterLabel(*ch) +
                   " finns inte i teckentabellen Windows-1252.");
        return v.text;
    }

    // A text kind's cell: a column of numbers also takes a number, as the text it is written
    // with; null is an empty cell.
    std::string_view cellText(const JsonValue& v, const GridColumn& column, const FieldSpec& field,
                              const Place& where) const {
        if (v.type == Type::Null) return {};
        const std::string& stored = column.holdsNumbers && v.type == Type::Number ? v.text : text(v, where);
        if (numberLongerThanField(column, field, stored))
            fail(v, where, numberLongerThanFieldReason(field, stored));
        return stored;
    }

    // The words export writes for a Single that has no decimal form: the design programs
    // cannot compute with "NaN", "Infinity" or "-Infinity".
    void refuseNonFinite(const JsonValue& v, const Place& where) const {
        const bool word = v.type == Type::String && (v.text == "NaN" || v.text == "Infinity" || v.text == "-Infinity");
        if (word) refuse(placeOf(v) + ": " + where.words() + ": " + v.text + " är inget ändligt tal.");
    }

    // A field of a pipe or valve row, through the kind description's conversion.
    void number(const JsonValue& v, const FieldSpec& field, NumberRow& row, const Place& where) const {
        const bool integer = field.type == FieldType::Int16;
        if (!integer) refuseNonFinite(v, where);
        expectType(v, Type::Number, where);
        try {
            enterFieldText(field, row, v.text, '.');
        } catch (const ConversionError&) {
            fail(v, where, integer ? "heltal mellan -32768 och 32767 förväntades, inte " + v.text
                                   : "talet " + v.text + " ryms inte i enkel precision");
        }
    }

    float single(const JsonValue& v, const Place& where) const {
        refuseNonFinite(v, where);
        expectType(v, Type::Number, where);
        try {
            return parseSingle(v.text, '.');
        } catch (const ConversionError&) {
            fail(v, where, "talet " + v.text + " ryms inte i enkel precision");
        }
    }

    int16_t int16(const JsonValue& v, const Place& where) const {
        expectType(v, Type::Number, where);
        try {
            return parseInt16(v.text);
        } catch (const ConversionError&) {
            fail(v, where, "heltal mellan -32768 och 32767 förväntades, inte " + v.text);
        }
    }

    const RecordLayout& layoutOf(const JsonValue& kind) const {
        expectType(kind, Type::String, "kind");
        std::string known;
        for (const RecordLayout* l : allLayouts()) {
            if (l->familyName == kind.text) return *l;
            known += (known.empty() ? "" : ", ") + std::string(l->familyName);
        }
        fail(kind, "kind", "okänt slag \"" + kind.text + "\" (" + known + ")");
    }

    int16_t readVersion(const JsonValue& v, const RecordLayout& layout) const {
        const int16_t version = int16(v, "version");
        requireCurrentVersion(layout, version);
        return version;
    }

    void readInfo(const JsonValue& v, FileHeader& header) const {
        expectType(v, Type::Array, "info");
        if (v.items.size() != 2) fail(v, "info", "två informationsrader förväntades");
        header.info1 = text(v.items[0], "info[0]");
        header.info2 = text(v.items[1], "info[1]");
    }

    void readKindName(const JsonValue& root, Catalogue& c) const {
        const JsonValue* v = root.member("kindName");
        if (!c.layout->kindNameOffset) {
            if (v) fail(*v, "kindName", "tappvattenrör har inget materialnamn");
            return;
        }
        if (!v) {
            if (c.layout->family == FileFamily::Valve) fail(root, "kindName", "fältet saknas (ventiltypen)");
            return;
        }
        c.kindName = text(*v, "kindName");
        if (c.layout->family == FileFamily::Valve && !valveKindByName(c.kindName))
            fail(*v, "kindName", "\"" + c.kindName + "\" är ingen ventiltyp (" + valveKindNames() + ")");
    }

    void readDrivKvs(const JsonValue& root, Catalogue& c) const {
        const JsonValue* v = root.member("drivKvs");
        if (!c.layout->drivKvsOffset) {
            if (v) fail(*v, "drivKvs", "bara ventilfiler har drivKvs");
            return;
        }
        if (!v) fail(root, "drivKvs", "fältet saknas");
        c.drivKvs = single(*v, "drivKvs");
    }

    // For each column of the input, its field in the layout; every field exactly once.
    std::vector<size_t> columnOrder(const JsonValue& v, const RecordLayout& layout) const {
        expectType(v, Type::Array, "columns");
        std::vector<size_t> order;
        for (size_t i = 0; i < v.items.size(); ++i) {
            const std::string where = "columns[" + std::to_string(i) + "]";
            const std::string& name = text(v.items[i], where);
            size_t field = 0;
            while (field < layout.columns.size() && layout.columns[field].name != name) ++field;
            if (field == layout.columns.size()) fail(v.items[i], where, "okänd kolumn \"" + name + "\"");
            if (std::find(order.begin(), order.end(), field) != order.end())
                fail(v.items[i], where, "kolumnen \"" + name + "\" finns två gånger");
            order.push_back(field);
        }
        for (size_t field = 0; field < layout.columns.size(); ++field)
            if (std::find(order.begin(), order.end(), field) == order.end())
                fail(v, "columns", "kolumnen \"" + std::string(layout.columns[field].name) + "\" saknas");
        return order;
    }

    std::string inputName_;
    std::string_view document_;
    const std::vector<PackedRow>* replaced_;
    const TextRowSink* rowSink_; // where text rows go instead of the catalogue, when given
    std::vector<size_t> order_; // for each column of the input, its field in the layout
    const KindDescription* textKind_ = nullptr;
    const std::vector<GridColumn>* textColumns_ = nullptr;
    std::vector<std::string_view> texts_; // the row being read, in the order of the record's fields
    RowBuilder rowBuilder_;
};

} // namespace

// A document whose rows come last, as export writes it, is read once: the head when the rows
// begin, then each row as it comes. What goes wrong on the way is reported only when the whole
// document has turned out well formed, since a syntax error anywhere comes first. Any other
// document is read twice: first without its rows, then row by row into the catalogue. Either
// way memory follows what the rows give and not how many values the document holds.
Catalogue catalogueFromJson(const std::string& inputName, std::string_view document, const RecordLayout& outputLayout,
                            const std::vector<PackedRow>* replaced, const TextRowSink* rowSink) {
    try {
        CatalogueReader reader(inputName, document, replaced, rowSink);
        Catalogue c;
        bool headRead = false;
        std::exception_ptr failure;
        auto untilFailure = [&failure](auto&& step) {
            if (failure) return;
            try {
                step();
            } catch (...) {
                failure = std::current_exception();
            }
        };
        const JsonItemSink rowsAsTheyCome{
            "rows",
            [&](const JsonValue& row, size_t r) {
                if (headRead) untilFailure([&] { reader.readRow(row, r, c); });
            },
            [&](const JsonValue& root) {
                untilFailure([&] {
                    c = reader.readHead(root, outputLayout);
                    headRead = true;
                });
            }};
        const JsonValue root = parseJson(document, &rowsAsTheyCome);
        if (root.type == Type::Object && !root.members.empty() && root.members.back().name == "rows" &&
            (headRead || failure)) {
            if (failure) std::rethrow_exception(failure);
            return c;
        }
        CatalogueReader again(inputName, document, replaced, rowSink);
        c = again.readHead(root, outputLayout);
        const JsonItemSink readRows{"rows", [&](const JsonValue& row, size_t r) { again.readRow(row, r, c); }};
        parseJson(document, &readRows);
        return c;
    } catch (const JsonSyntaxError& e) {
        malformed(inputName + ", " + e.what() + ".");
    }
}

namespace {

// A number as a JSON number; the three words for what has no decimal form as strings.
std::string jsonNumber(const std::string& text) {
    return text == "NaN" || text == "Infinity" || text == "-Infinity" ? jsonString(text) : text;
}

std::string jsonList(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (size_t i = 0; i < texts.size(); ++i) list += (i ? ", " : "") + jsonString(texts[i]);
    return list + "]";
}


// The Windows-1252 bytes from 0x80 up as UTF-8 (two or three bytes, padded to four).
struct HighAnsi {
    std::array<std::array<char, 4>, 128> utf8{};
    std::array<unsigned char, 128> length{};
    HighAnsi() {
        for (unsigned b = 0; b < 128; ++b) {
            const auto byte = static_cast<unsigned char>(0x80 + b);
            length[b] = static_cast<unsigned char>(ansiToUtf8(&byte, 1, utf8[b].data()));
        }
    }
};

// A JSON string of Windows-1252 bytes, converted as it is written; `p` has room for six bytes
// per byte and two more.
char* putJsonStringOfAnsi(char* p, const unsigned char* bytes, size_t n) {
    static const HighAnsi high;
    *p++ = '"';
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = bytes[i];
        if (c >= 0x80) {
            std::memcpy(p, high.utf8[c - 0x80].data(), 4);
            p += high.length[c - 0x80];
        } else if (c >= 0x20 && c != '"' && c != '\\') {
            *p++ = static_cast<char>(c);
        } else {
            p = putJsonEscape(p, c);
        }
    }
    *p++ = '"';
    return p;
}


class JsonWriter : public DocumentWriter {
public:
    JsonWriter(const RecordLayout& layout, const std::vector<GridColumn>* textColumns, TextOut& out)
        : layout_(layout), textColumns_(textColumns), out_(out), rowRoom_(rowRoom(layout, 6, 4) + 8) {}

    void head(const Catalogue& c) override {
        std::string head = "{\n  \"kind\": " + jsonString(c.layout->familyName) + ",\n";
        if (c.layout->kindNameOffset) head += "  \"kindName\": " + jsonString(c.kindName) + ",\n";
        head += "  \"version\": " + std::to_string(c.header.version) + ",\n";
        head += "  \"info\": " + jsonList({c.header.info1, c.header.info2}) + ",\n";
        if (c.layout->drivKvsOffset) head += "  \"drivKvs\": " + jsonNumber(singleText(c.drivKvs)) + ",\n";
        std::vector<std::string> names;
        for (const FieldSpec& field : c.layout->columns) names.emplace_back(field.name);
        out_.append(head + "  \"columns\": " + jsonList(names) + ",\n  \"rows\": [");
    }

    void numberRow(const NumberRow& row) override {
        std::string items;
        for (const FieldSpec& field : layout_.columns)
            items += (items.empty() ? "" : ", ") + jsonNumber(fieldText(field, row, '.'));
        startRow();
        out_.append("[" + items + "]");
    }

    // A text of a column of numbers is a JSON number when it is one as it stands (all ASCII,
    // so the record's bytes are its text), and null when it is empty.
    void textRow(const unsigned char* record) override {
        char* p = out_.room(rowRoom_);
        p = putBytes(p, firstRow_ ? "\n    [" : ",\n    [");
        firstRow_ = false;
        for (size_t col = 0; col < layout_.columns.size(); ++col) {
            const auto bytes = fieldBytes(record, layout_.columns[col]);
            if (col) p = putBytes(p, ", ");
            const std::string_view ascii(reinterpret_cast<const char*>(bytes.data), bytes.size);
            if ((*textColumns_)[col].holdsNumbers && ascii.empty())
                p = putBytes(p, "null");
            else if ((*textColumns_)[col].holdsNumbers && isCanonicalNumber(ascii))
                p = putBytes(p, ascii);
            else
                p = putJsonStringOfAnsi(p, bytes.data, bytes.size);
        }
        *p++ = ']';
        out_.advance(p);
    }

    void end(int rows) override { out_.append(rows ? "\n  ]\n}\n" : "]\n}\n"); }

private:
    void startRow() {
        out_.append(firstRow_ ? "\n    " : ",\n    ");
        firstRow_ = false;
    }

    const RecordLayout& layout_;
    const std::vector<GridColumn>* textColumns_;
    TextOut& out_;
    const size_t rowRoom_;
    bool firstRow_ = true;
};


} // namespace

std::unique_ptr<DocumentWriter> jsonDocumentWriter(const RecordLayout& layout,
                                                   const std::vector<GridColumn>* textColumns, TextOut& out) {
    return std::make_unique<JsonWriter>(layout, textColumns, out);
}

} // namespace belmora::exchange
