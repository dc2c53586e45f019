/*
 * A JSON parser, plus the writing of JSON strings. document() skips a UTF-8 byte-order mark, reads
 * one value through the recursive value/object/array functions and refuses any text after it. Each
 * JsonValue's storage is reused as it is filled again. With a sink, the array under the named
 * member of the top-level object is streamed: begin is called with the root as filled so far, then
 * each item is parsed into one reused value and handed to take with its index, and is never kept.
 * Nesting depth and the count of values held at one time are bounded; every error carries the line
 * and column of pos_ when it is thrown.
 */
#include "exchange/json.h"

#include <array>
#include <set>

#include "exchange/errors.h"
#include "platform/text.h"

namespace belmora::exchange {

namespace {

// Deeper documents are refused rather than risk the stack; a catalogue needs three levels.
constexpr int kMaxDepth = 64;
// Values held at one time: all but the items handed to a sink, and the one being handed. A
// catalogue needs a few dozen besides its rows; the bound keeps a document of millions of
// empty lists from taking gigabytes before it is refused.
constexpr size_t kMaxHeldValues = 100000;

// Bytes of the form 10xxxxxx continue a UTF-8 character; positionOf skips them so that a column
// counts characters.
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The bytes that stand for themselves in a string: ASCII but the controls (DEL too), '"' and '\\'.
constexpr std::array<bool, 256> kPlainInString = [] {
    // Zero-initialised, so controls, bytes of 0x80 and above, '"' and '\\' are all false and leave
    // the fast loop in string() for their own handling.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

class Parser {
public:
    Parser(std::string_view text, const JsonItemSink* sink) : t_(text), sink_(sink) {}

    JsonValue document() {
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        skipSpace();
        JsonValue v;
        // The root being filled, so a sink's begin sees the members that came before the streamed
        // array in the text, and none of those after it.
        root_ = &v;
        value(v, 0);
        skipSpace();
        // Only whitespace may follow the value; "{} x" fails here.
        if (pos_ != t_.size()) fail("oväntat tecken efter JSON-värdet");
        return v;
    }

private:
    // The position is that of pos_ when fail is called, so callers that want an error to point at
    // the start of a name or an escape set pos_ back first.
    [[noreturn]] void fail(const std::string& what) const { throw JsonSyntaxError(positionOf(t_, pos_), what); }

    bool atEnd() const { return pos_ >= t_.size(); }
    // Past the end this gives '\0', which matches no character the callers expect, so they fail
    // there.
    char peek() const { return atEnd() ? '\0' : t_[pos_]; }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++pos_;
    }

    void expect(char c, const char* what) {
        if (peek() != c) fail(what);
        ++pos_;
    }

    // Reads the next value into `v`, whose storage is used again: the rows handed to a sink one
    // after another, all of one shape, then need no new memory. `streamed`: the items of an
    // array here go to the sink.
    void value(JsonValue& v, int depth, bool streamed = false) {
        if (depth > kMaxDepth) fail("för djupt nästlade värden");
        // The count goes up for every value and is set back after each streamed item, so the bound
        // applies outside the rows and to each row on its own.
        if (++held_ > kMaxHeldValues)
            fail("för många värden (högst " + std::to_string(kMaxHeldValues) + " utanför raderna och i varje rad)");
        v.offset = pos_;
        v.boolean = false;
        v.text.clear();
        v.members.clear();
        // An array's old items are kept so that array() can write over them and trim the surplus
        // at its end; every other value drops them.
        if (peek() != '[') v.items.clear();
        switch (peek()) {
        case '{': object(v, depth); break;
        case '[': array(v, depth, streamed); break;
        case '"':
            v.type = JsonValue::Type::String;
            string(v.text);
            break;
        case 't': literal(v, "true", JsonValue::Type::Boolean, true); break;
        case 'f': literal(v, "false", JsonValue::Type::Boolean, false); break;
        case 'n': literal(v, "null", JsonValue::Type::Null, false); break;
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
                number(v);
                break;
            }
            fail(atEnd() ? "JSON-texten tar slut för tidigt" : "ett JSON-värde förväntades");
        }
    }

    void literal(JsonValue& v, std::string_view word, JsonValue::Type type, bool b) {
        // A partial word such as "tru" or "nul" fails here.
        if (t_.substr(pos_, word.size()) != word) fail("ett JSON-värde förväntades");
        pos_ += word.size();
        v.type = type;
        v.boolean = b;
    }

    void object(JsonValue& v, int depth) {
        v.type = JsonValue::Type::Object;
        ++pos_;
        skipSpace();
        if (peek() == '}') {
            ++pos_;
            return;
        }
        std::set<std::string> names;
        while (true) {
            skipSpace();
            if (peek() != '"') fail("ett fältnamn inom citattecken förväntades");
            const size_t nameAt = pos_;
            std::string name;
            string(name);
            // A repeated name fails with the position set back to that name's opening quote.
            if (!names.insert(name).second) {
                pos_ = nameAt;
                fail("fältet \"" + name + "\" finns två gånger");
            }
            skipSpace();
            expect(':', "':' förväntades efter fältnamnet");
            skipSpace();
            // Only a member of the top-level object is streamed; a member with the same name
            // deeper down is kept like any other.
            const bool streamed = depth == 0 && sink_ && name == sink_->member;
            JsonMember& member = v.members.emplace_back();
            member.name = std::move(name);
            value(member.value, depth + 1, streamed);
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            expect('}', "',' eller '}' förväntades");
            return;
        }
    }

    void array(JsonValue& v, int depth, bool streamed) {
        v.type = JsonValue::Type::Array;
        ++pos_;
        // begin is called before the first item, even when the array turns out to be empty.
        if (streamed && sink_->begin) sink_->begin(*root_);
        skipSpace();
        size_t count = 0;
        if (peek() == ']') {
            ++pos_;
            v.items.clear();
            return;
        }
        while (true) {
            skipSpace();
            if (streamed) {
                // Restoring the count lets each row use the whole bound again, while item_ keeps
                // its storage from row to row.
                const size_t heldBefore = held_;
                value(item_, depth + 1);
                if (sink_->take) sink_->take(item_, count);
                ++count;
                held_ = heldBefore;
            } else {
                // A new item is made only past those left from an earlier fill; the resize below
                // drops any that this array did not use.
                if (count == v.items.size()) v.items.emplace_back();
                value(v.items[count++], depth + 1);
            }
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            expect(']', "',' eller ']' förväntades");
            v.items.resize(streamed ? 0 : count);
            return;
        }
    }

    void digits() {
        // At least one digit is required, so "-", "1." and "1e" are refused.
        if (!(peek() >= '0' && peek() <= '9')) fail("en siffra förväntades");
        while (peek() >= '0' && peek() <= '9') ++pos_;
    }

    void number(JsonValue& v) {
        const size_t start = pos_;
        if (peek() == '-') ++pos_;
        // A leading zero ends the integer part: in "012" the number is "0", and the '1' then fails
        // in the caller as an unexpected character.
        if (peek() == '0')
            ++pos_;
        else
            digits();
        if (peek() == '.') {
            ++pos_;
            digits();
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            digits();
        }
        v.type = JsonValue::Type::Number;
        // The text is kept as written ("1.50" stays "1.50"), not converted to a double.
        v.text.assign(t_.substr(start, pos_ - start));
    }

    unsigned hexQuad() {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i, ++pos_) {
            const char c = peek();
            // Each digit shifts the value by four bits: "00e9" gives 0xE9.
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<unsigned>(c - 'A' + 10);
            else
                fail("fyra hexadecimala siffror förväntades efter \\u");
        }
        return value;
    }

    char32_t escapedCodePoint() {
        const size_t at = pos_;
        const unsigned first = hexQuad();
        // A lone low surrogate fails, with the position set back to its four digits.
        if (first >= 0xDC00 && first <= 0xDFFF) {
            pos_ = at;
            fail("ensamt surrogattecken i \\u-kod");
        }
        if (first < 0xD800 || first > 0xDBFF) return first;
        if (t_.substr(pos_, 2) != "\\u") fail("surrogatpar saknar sin andra halva");
        pos_ += 2;
        const unsigned second = hexQuad();
        if (second < 0xDC00 || second > 0xDFFF) fail("surrogatpar saknar sin andra halva");
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }

    // An escape sequence; one for a control character no material file holds ("\u0000") is
    // refused where it stands, as the raw byte is.
    void escape(std::string& out) {
        const size_t at = pos_;
        ++pos_;
        const char c = peek();
        ++pos_;
        switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': appendUtf8(out, escapedCodePoint()); break;
        // Stepping back makes the error point at the unknown character after the backslash.
        default: --pos_; fail("okänd escape-sekvens i sträng");
        }
        if (const auto control = static_cast<unsigned char>(out.back()); isRefusedControl(control)) {
            pos_ = at;
            fail(controlCharacterReason(control));
        }
    }

    // One UTF-8 encoded character, checked to be well formed (no overlong forms, no
    // surrogates, nothing above U+10FFFF).
    void encodedCharacter(std::string& out) {
        const Utf8Character c = decodeUtf8At(t_, pos_);
        // A malformed sequence fails at its first byte.
        if (!c.valid) fail("ogiltig UTF-8-kodning");
        out.append(t_.substr(pos_, c.length));
        pos_ += c.length;
    }

    // A string's content into `out`: runs of plain characters at a time.
    void string(std::string& out) {
        ++pos_;
        out.clear();
        while (true) {
            const size_t run = pos_;
            while (pos_ < t_.size() && kPlainInString[static_cast<unsigned char>(t_[pos_])]) ++pos_;
            out.append(t_.data() + run, pos_ - run);
            if (atEnd()) fail("strängen avslutas inte med '\"'");
            const auto c = static_cast<unsigned char>(peek());
            if (c == '"') {
                ++pos_;
                return;
            }
            // A refused control character gets its own reason first; any other raw control byte
            // must be written as an escape.
            if (isRefusedControl(c)) fail(controlCharacterReason(c));
            if (c < 0x20) fail("styrtecken i sträng (skriv det som escape-sekvens)");
            if (c == '\\')
                escape(out);
            else
                encodedCharacter(out);
        }
    }

    std::string_view t_;
    const JsonItemSink* sink_;
    const JsonValue* root_ = nullptr;
    JsonValue item_; // the item being handed to the sink
    size_t pos_ = 0;
    size_t held_ = 0;
};

} // namespace

const JsonValue* JsonValue::member(std::string_view name) const {
    // The first member of that name; the parser refuses duplicate names anyway.
    for (const auto& [key, value] : members)
        if (key == name) return &value;
    return nullptr;
}

TextPosition positionOf(std::string_view document, size_t offset) {
    TextPosition p{1, 1};
    // A line ends at each '\n'; a column counts characters, not bytes, so "å" (two bytes) adds
    // one, and '\r' counts as a column.
    for (size_t i = 0; i < offset && i < document.size(); ++i) {
        if (document[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else if (!isContinuation(static_cast<unsigned char>(document[i]))) {
            ++p.column;
        }
    }
    return p;
}

// The message reads "rad 3, kolumn 7: " followed by the reason.
JsonSyntaxError::JsonSyntaxError(TextPosition where, const std::string& what)
    : std::runtime_error("rad " + std::to_string(where.line) + ", kolumn " + std::to_string(where.column) + ": " +
                         what) {}

JsonValue parseJson(std::string_view document, const JsonItemSink* sink) {
    return Parser(document, sink).document();
}

std::string jsonString(std::string_view utf8) {
    std::string out(6 * utf8.size() + 2, '\0');
    out.resize(static_cast<size_t>(putJsonString(out.data(), utf8) - out.data()));
    return out;
}

char* putJsonString(char* p, std::string_view utf8) {
    *p++ = '"';
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes of 0x80 and above pass through, so UTF-8 text goes out unescaped; only controls,
        // '"' and '\\' are escaped.
        if (c >= 0x20 && c != '"' && c != '\\')
            *p++ = ch;
        else
            p = putJsonEscape(p, c);
    }
    *p++ = '"';
    return p;
}

char* putJsonEscape(char* p, unsigned char c) {
    static const char* const hex = "0123456789abcdef";
    *p++ = '\\';
    switch (c) {
    case '"': *p++ = '"'; break;
    case '\\': *p++ = '\\'; break;
    case '\b': *p++ = 'b'; break;
    case '\f': *p++ = 'f'; break;
    case '\n': *p++ = 'n'; break;
    case '\r': *p++ = 'r'; break;
    case '\t': *p++ = 't'; break;
    default:
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = hex[c >> 4];
        *p++ = hex[c & 0xF];
    }
    return p;
}

} // namespace belmora::exchange
