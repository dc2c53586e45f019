// import: a catalogue in the JSON or CSV form of export, saved as the editor's Save would save it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include <sys/stat.h>

#include "cli/arguments.h"
#include "cli/exchange.h"
#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/help.h"
#include "cli/json.h"
#include "cli/write_lock.h"
#include "materials/files.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace belmora::cli {

// "'Ω' (U+03A9)": the character and its code point, which also names an invisible one.
std::string characterLabel(const std::string& utf8Character) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(decodeUtf8At(utf8Character, 0).codePoint));
    return "'" + utf8Character + "' (" + code + ")";
}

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
            usageError("Utfilen har filändelsen " + std::string(outputLayout.extension) + " men kind är \"" +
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
        usageError(placeOf(at) + ": " + where.words() + ": " + what + ".");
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
        if (auto ch = firstCharacterNotInAnsi(v.text))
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
        usageError(inputName + ", " + e.what() + ".");
    }
}

namespace {

// The text kind's file that import replaces, whose numbers keep their texts where the document
// has their values. A file that cannot be read has no texts to keep: JSON carries everything
// else the new file needs.
std::optional<Catalogue> replacedTextCatalogue(const std::string& output, const RecordLayout& layout) {
    if (layout.numeric() || !std::filesystem::exists(output)) return std::nullopt;
    try {
        return readCatalogue(output, layout);
    } catch (const BelmoraError&) {
        return std::nullopt;
    }
}

bool endsWith(const std::string& path, const std::string& extension) {
    return path.size() >= extension.size() && equalsIgnoreCase(path.substr(path.size() - extension.size()), extension);
}

// What a CSV table has no place for: the information lines, the kind name and the drive
// pressure come from the catalogue being replaced, when there is one, and from the options,
// which take precedence.
Catalogue csvFrame(const Arguments& a, const Catalogue* replaced, const RecordLayout& layout) {
    Catalogue c;
    c.layout = &layout;
    c.header.version = layout.version;
    if (replaced) {
        c.header = replaced->header;
        c.kindName = replaced->kindName;
        c.drivKvs = replaced->drivKvs;
    }
    auto textOption = [&](const char* option, std::string& target) {
        if (auto v = a.value(option)) {
            if (auto ch = firstCharacterNotInAnsi(*v))
                refuse(std::string(option) + ": tecknet " + characterLabel(*ch) + " finns inte i teckentabellen Windows-1252.");
            target = *v;
        }
    };
    textOption("--info1", c.header.info1);
    textOption("--info2", c.header.info2);
    if (a.has("--kind-name") && !layout.kindNameOffset) usageError("Tappvattenrör har inget materialnamn (--kind-name).");
    textOption("--kind-name", c.kindName);
    if (layout.family == FileFamily::Valve && !valveKindByName(c.kindName))
        usageError("--kind-name ska ge ventiltypen (" + valveKindNames() + ")" +
                   (c.kindName.empty() ? std::string(".") : ", inte \"" + c.kindName + "\"."));
    if (auto v = a.value("--drivkvs")) {
        if (!layout.drivKvsOffset) usageError("--drivkvs gäller bara ventilfiler.");
        try {
            c.drivKvs = parseSingle(DecimalFormat(*v, DecimalMode::Point), '.');
        } catch (const ConversionError&) {
            usageError("--drivkvs tar ett tal, inte '" + *v + "'.");
        }
    }
    return c;
}

// The input document, held whole as the readers take it. A file is read a block at a time into
// a buffer of the file's size that is not cleared first: clearing it would cost as much as the
// read. Standard input and a named pipe are read by readFileOrPipe.
class InputDocument {
public:
    explicit InputDocument(const std::string& path) {
        struct stat st {};
        const bool statted = path != "-" && ::stat(path.c_str(), &st) == 0;
        if (path == "-" || (statted && S_ISFIFO(st.st_mode))) {
            piped_ = readFileOrPipe(path);
            return;
        }
        // A small file in one block, one byte more than its size so that the read meets the end.
        const size_t size = statted ? static_cast<size_t>(st.st_size) : 0;
        const size_t blockSize = std::clamp<size_t>(size + 1, 4096, kBlockSize);
        reserve(std::max(size, blockSize));
        readFileInBlocks(path, blockSize, [this](std::string_view block) { append(block); });
    }
    std::string_view text() const { return bytes_ ? std::string_view(bytes_.get(), size_) : std::string_view(piped_); }

private:
    static constexpr size_t kBlockSize = 1 << 20;

    void reserve(size_t capacity) {
        std::unique_ptr<char[]> bytes(new char[capacity]);
        if (size_) std::memcpy(bytes.get(), bytes_.get(), size_);
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }
    // A file that grows while it is read is followed (readFileInBlocks keeps the limit).
    void append(std::string_view block) {
        if (size_ + block.size() > capacity_) reserve(std::max(2 * capacity_, size_ + block.size()));
        std::memcpy(bytes_.get() + size_, block.data(), block.size());
        size_ += block.size();
    }

    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
    std::string piped_;
};

// Saves what `read` reads as the rows come, for a layout saved that way; false when the file
// could not be written, so that the caller reads the document whole and saves it the usual
// way, where a fault of the document is reported before one of the file, and nothing is
// written twice. A fault of the document is thrown as it is.
template <typename Read>
bool importedAsTheRowsCome(const std::string& output, Read&& read) {
    bool documentFailed = false;
    try {
        saveRowsAsTheyCome(output, [&](const TextRowSink& save) {
            bool saveFailed = false;
            const TextRowSink saving = [&](const Catalogue& head, const PackedRow& row) {
                try {
                    save(head, row);
                } catch (...) {
                    saveFailed = true;
                    throw;
                }
            };
            try {
                return read(saving);
            } catch (...) {
                documentFailed = !saveFailed;
                throw;
            }
        });
        return true;
    } catch (...) {
        if (documentFailed) throw;
        return false;
    }
}

} // namespace

int importCommand(const Args& args) {
    const Arguments a(args, {{"-o", true},
                             {"--format", true},
                             {"--sep", true},
                             {"--decimal-comma", false},
                             {"--info1", true},
                             {"--info2", true},
                             {"--kind-name", true},
                             {"--drivkvs", true},
                             {kIgnoreLockOption, false}});
    if (a.helpWanted()) return printHelp("import");
    const std::string input = a.positionals(1, "Indatafilen (INDATA.json eller INDATA.csv)")[0];
    const std::string output = a.required("-o");
    // A .tsv file is CSV with tabs.
    const bool tsv = endsWith(input, ".tsv");
    const std::string format = a.value("--format").value_or(endsWith(input, ".csv") || tsv ? "csv" : "json");
    if (format != "json" && format != "csv") usageError("--format tar json eller csv, inte '" + format + "'.");
    const RecordLayout& outputLayout = layoutOfPath(output);
    // Held from the read of the catalogue replaced until the new one is in place.
    const CatalogueLock lock = lockForWriting(output, a.has(kIgnoreLockOption));
    if (format == "json") {
        for (const char* option : {"--sep", "--info1", "--info2", "--kind-name", "--drivkvs"})
            if (a.has(option)) usageError(std::string(option) + " gäller bara CSV; i JSON står värdet i dokumentet.");
        const std::optional<Catalogue> replaced = replacedTextCatalogue(output, outputLayout);
        const std::vector<PackedRow>* replacedRows = replaced ? &replaced->textRows : nullptr;
        const InputDocument read(input);
        const std::string_view document = read.text();
        if (savedAsTheRowsCome(outputLayout) &&
            importedAsTheRowsCome(output, [&](const TextRowSink& save) {
                return catalogueFromJson(input, document, outputLayout, replacedRows, &save);
            }))
            return 0;
        Catalogue catalogue = catalogueFromJson(input, document, outputLayout, replacedRows);
        saveCatalogue(catalogue, output, a.has("--decimal-comma") ? DecimalMode::Comma : DecimalMode::Point);
        return 0;
    }
    CsvStyle style = csvStyleOf(a);
    if (tsv && !a.has("--sep")) style.separator = '\t';
    std::optional<Catalogue> replaced;
    if (std::filesystem::exists(output)) replaced = readCatalogue(output, outputLayout);
    const Catalogue frame = csvFrame(a, replaced ? &*replaced : nullptr, outputLayout);
    const std::vector<PackedRow>* replacedRows = replaced ? &replaced->textRows : nullptr;
    const InputDocument read(input);
    const std::string_view document = read.text();
    if (savedAsTheRowsCome(outputLayout) && importedAsTheRowsCome(output, [&](const TextRowSink& save) {
            Catalogue catalogue = frame;
            readCsvRows(input, document, style, catalogue, replacedRows, &save);
            return catalogue;
        }))
        return 0;
    Catalogue catalogue = frame;
    readCsvRows(input, document, style, catalogue, replacedRows);
    // --decimal-comma says how the table writes its numbers; they are stored with a point.
    saveCatalogue(catalogue, output, DecimalMode::Point);
    return 0;
}

} // namespace belmora::cli
