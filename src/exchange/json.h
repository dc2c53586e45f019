#pragma once
// A small, strict JSON reader (RFC 8259) and the escaping the writers need. Numbers keep the
// text they were written with, so each field can convert it to its own type exactly.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "materials/catalogue.h"

namespace belmora::exchange {

struct JsonMember;

struct JsonValue {
    enum class Type { Null, Boolean, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    std::string text; // a string's content in UTF-8, or a number as written
    std::vector<JsonValue> items;
    std::vector<JsonMember> members; // in the order written
    size_t offset = 0; // where the value begins in the document

    const JsonValue* member(std::string_view name) const;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

struct TextPosition {
    int line;
    int column;
};
// Line and column (from 1, counted in characters) of a byte offset.
TextPosition positionOf(std::string_view document, size_t offset);

class JsonSyntaxError : public std::runtime_error {
public:
    JsonSyntaxError(TextPosition where, const std::string& what);
};

// Takes the items of one array member of the root object one at a time, in order, instead of
// the document keeping them: that member's value is then an array without items. An item is
// valid only during the call; without `take` the items are only checked to be well formed.
// `begin`, when given, is called as the array opens, with the root object as read so far: the
// members before this one, and this one without items.
struct JsonItemSink {
    std::string_view member;
    std::function<void(const JsonValue& item, size_t index)> take;
    std::function<void(const JsonValue& root)> begin = nullptr;
};

// The document's one value. Throws JsonSyntaxError. A byte-order mark before it is skipped.
// A string holds no control character but the tab and the line breaks, escaped or not: every
// string of the document is a text of a material file, which holds none.
JsonValue parseJson(std::string_view document, const JsonItemSink* sink = nullptr);

// A JSON string literal, quotes included.
std::string jsonString(std::string_view utf8);
// The same written at `p`, which has room for six bytes per byte of the text and two more;
// returns the end.
char* putJsonString(char* p, std::string_view utf8);
// The escape of a character a JSON string cannot hold as it is (a quote, a backslash or a
// control character), at `p`, which has room for six bytes; returns the end.
char* putJsonEscape(char* p, unsigned char c);

// The catalogue that import reads from export's JSON for a file of `outputLayout`
// (`inputName` names the document in messages). A cell of a text kind is empty for null; a
// number of a text kind that has the value of the same cell in `replaced` (the rows of the file
// being replaced) keeps that cell's text, as readCsvRows does. With `rowSink`, a text kind's
// rows go to it as they are read instead of into the catalogue; after a failure no row goes.
// MalformedInput and RefusedInput name the line, the column and the place in the document.
Catalogue catalogueFromJson(const std::string& inputName, std::string_view document, const RecordLayout& outputLayout,
                            const std::vector<PackedRow>* replaced = nullptr, const TextRowSink* rowSink = nullptr);

} // namespace belmora::exchange
