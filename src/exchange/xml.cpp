#include "exchange/xml.h"

#include "exchange/errors.h"
#include "exchange/zip.h"
#include "platform/text.h"

namespace belmora::exchange {

namespace {

// Deeper documents are refused rather than risk the stack of the caller's handlers.
constexpr int kMaxDepth = 64;

std::string_view localName(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class XmlReader {
public:
    XmlReader(const std::string& inputName, const std::string& partName, std::string_view doc,
              const XmlHandler& handler)
        : input_(inputName), part_(partName), d_(doc), h_(handler) {}

    void read() {
        if (d_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        int depth = 0;
        bool rootSeen = false;
        while (pos_ < d_.size()) {
            if (d_[pos_] != '<') {
                const size_t lt = d_.find('<', pos_);
                const std::string_view raw = d_.substr(pos_, lt == std::string_view::npos ? d_.npos : lt - pos_);
                if (depth == 0) {
                    for (char c : raw)
                        if (!isSpace(c)) fail("text utanför rotelementet");
                } else if (h_.text) {
                    h_.text(decoded(raw));
                }
                pos_ += raw.size();
                continue;
            }
            if (starts("<?")) {
                skipPast("?>");
            } else if (starts("<!--")) {
                skipPast("-->");
            } else if (starts("<![CDATA[")) {
                if (depth == 0) fail("CDATA utanför rotelementet");
                pos_ += 9;
                const size_t end = d_.find("]]>", pos_);
                if (end == std::string_view::npos) fail("CDATA avslutas aldrig");
                if (h_.text) h_.text(d_.substr(pos_, end - pos_));
                pos_ = end + 3;
            } else if (starts("<!")) {
                fail("dokumenttypdeklarationer läses inte");
            } else if (starts("</")) {
                pos_ += 2;
                const std::string_view name = readName();
                skipSpace();
                expect('>');
                if (open_.empty() || open_.back() != name) fail("sluttaggen </" + std::string(name) + "> passar inte");
                open_.pop_back();
                --depth;
                if (h_.end) h_.end(localName(name));
            } else {
                if (depth == 0 && rootSeen) fail("mer än ett rotelement");
                rootSeen = true;
                ++pos_;
                const std::string_view name = readName();
                XmlElement element{localName(name), {}};
                while (true) {
                    skipSpace();
                    if (starts("/>") || starts(">")) break;
                    const std::string_view attribute = readName();
                    skipSpace();
                    expect('=');
                    skipSpace();
                    element.attributes.emplace_back(localName(attribute), quoted());
                }
                const bool empty = starts("/>");
                pos_ += empty ? 2 : 1;
                if (h_.start) h_.start(element);
                if (empty) {
                    if (h_.end) h_.end(element.name);
                } else {
                    if (++depth > kMaxDepth) fail("för djupt nästlade element");
                    open_.push_back(name);
                }
            }
        }
        if (!open_.empty()) fail("elementet <" + std::string(open_.back()) + "> avslutas aldrig");
        if (!rootSeen) fail("inget rotelement");
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        malformed(notXlsxMessage(input_, part_ + ": ogiltig XML vid byte " + std::to_string(pos_) + ": " + what));
    }

    bool starts(std::string_view s) const { return d_.substr(pos_).starts_with(s); }

    void skipPast(std::string_view end) {
        const size_t at = d_.find(end, pos_);
        if (at == std::string_view::npos) fail("'" + std::string(end) + "' saknas");
        pos_ = at + end.size();
    }

    void skipSpace() {
        while (pos_ < d_.size() && isSpace(d_[pos_])) ++pos_;
    }

    void expect(char c) {
        if (pos_ >= d_.size() || d_[pos_] != c) fail(std::string("'") + c + "' förväntades");
        ++pos_;
    }

    std::string_view readName() {
        const size_t begin = pos_;
        while (pos_ < d_.size() && !isSpace(d_[pos_]) && d_[pos_] != '>' && d_[pos_] != '/' && d_[pos_] != '=' &&
               d_[pos_] != '<' && d_[pos_] != '"' && d_[pos_] != '\'')
            ++pos_;
        if (pos_ == begin) fail("ett namn förväntades");
        return d_.substr(begin, pos_ - begin);
    }

    std::string quoted() {
        if (pos_ >= d_.size() || (d_[pos_] != '"' && d_[pos_] != '\'')) fail("ett värde inom citattecken förväntades");
        const char quote = d_[pos_++];
        const size_t end = d_.find(quote, pos_);
        if (end == std::string_view::npos) fail("värdet avslutas aldrig");
        const std::string_view raw = d_.substr(pos_, end - pos_);
        if (raw.find('<') != std::string_view::npos) fail("'<' i ett värde");
        pos_ = end + 1;
        return decoded(raw);
    }

    // Entities and character references replaced; line breaks as XML normalizes them.
    std::string decoded(std::string_view raw) const {
        std::string out;
        out.reserve(raw.size());
        for (size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if (c == '\r') {
                out += '\n';
                if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
                continue;
            }
            if (c != '&') {
                out += c;
                continue;
            }
            const size_t semicolon = raw.find(';', i);
            if (semicolon == std::string_view::npos) fail("'&' utan ';'");
            const std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
            i = semicolon;
            if (entity == "lt") out += '<';
            else if (entity == "gt") out += '>';
            else if (entity == "amp") out += '&';
            else if (entity == "quot") out += '"';
            else if (entity == "apos") out += '\'';
            else if (entity.starts_with('#')) appendUtf8(out, characterReference(entity.substr(1)));
            else fail("okänd entitet &" + std::string(entity) + ";");
        }
        return out;
    }

    char32_t characterReference(std::string_view digits) const {
        const bool hex = digits.starts_with('x');
        if (hex) digits.remove_prefix(1);
        if (digits.empty() || digits.size() > 8) fail("ogiltig teckenreferens");
        char32_t value = 0;
        for (char c : digits) {
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else fail("ogiltig teckenreferens");
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        }
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) fail("ogiltig teckenreferens");
        return value;
    }

    const std::string& input_;
    const std::string& part_;
    std::string_view d_;
    const XmlHandler& h_;
    size_t pos_ = 0;
    std::vector<std::string_view> open_;
};

} // namespace

const std::string* XmlElement::attribute(std::string_view wanted) const {
    for (const auto& [key, value] : attributes)
        if (key == wanted) return &value;
    return nullptr;
}

void readXml(const std::string& inputName, const std::string& partName, std::string_view document,
             const XmlHandler& handler) {
    XmlReader(inputName, partName, document, handler).read();
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace belmora::exchange
