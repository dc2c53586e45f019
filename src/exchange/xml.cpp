/*
 * Wraps expat for the workbook reader. readXml feeds a document to a parser in pieces, and
 * XmlEvents turns expat's callbacks into calls of an XmlHandler, with namespace prefixes stripped
 * from element and attribute names. A document type declaration, or nesting deeper than kMaxDepth,
 * stops the parse. Any failure, whether expat's own or such a refusal, becomes one malformed-input
 * message naming the part, line, column and reason, while xmlEscaped serves the writing side.
 */
#include "exchange/xml.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <new>

#include "exchange/errors.h"
#include "exchange/zip.h"

namespace belmora::exchange {

namespace {

// Deeper documents are refused rather than risk the stack of the caller's handlers.
constexpr int kMaxDepth = 64;

// Strips a namespace prefix: "r:id" gives "id", so handlers can match names whatever prefix a
// document uses.
std::string_view localName(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// What expat found wrong, in the words of the program's messages.
std::string swedishError(XML_Error error) {
    // Any code not listed here falls back to the general message.
    switch (error) {
    case XML_ERROR_TAG_MISMATCH: return "sluttaggen passar inte";
    case XML_ERROR_NO_ELEMENTS: return "inget rotelement, eller ett element som aldrig avslutas";
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT: return "något efter rotelementet";
    case XML_ERROR_UNDEFINED_ENTITY: return "okänd entitet";
    case XML_ERROR_BAD_CHAR_REF: return "ogiltig teckenreferens";
    case XML_ERROR_DUPLICATE_ATTRIBUTE: return "ett attribut står två gånger";
    case XML_ERROR_UNCLOSED_CDATA_SECTION: return "CDATA avslutas aldrig";
    case XML_ERROR_UNCLOSED_TOKEN: return "dokumentet tar slut mitt i en tagg";
    case XML_ERROR_INVALID_TOKEN:
    case XML_ERROR_PARTIAL_CHAR: return "ogiltigt tecken";
    case XML_ERROR_UNKNOWN_ENCODING:
    case XML_ERROR_INCORRECT_ENCODING: return "okänd eller felaktig teckenkodning";
    default: return "felaktig XML";
    }
}

// Calls the handler for each event of expat's, and stops the parse at what BELMORA refuses.
class XmlEvents {
public:
    explicit XmlEvents(const XmlHandler& handler) : h_(handler) {}

    // Must be called before parsing. It registers this object as user data so the static callbacks
    // can get it back, which means the object must live until the parse ends.
    void attach(XML_Parser parser) {
        parser_ = parser;
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &XmlEvents::onStart, &XmlEvents::onEnd);
        XML_SetCharacterDataHandler(parser, &XmlEvents::onText);
        XML_SetStartDoctypeDeclHandler(parser, &XmlEvents::onDoctype);
    }

    // Why the parse was stopped by this side, if it was.
    const std::string& refusal() const { return refusal_; }

private:
    static void onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<XmlEvents*>(self)->start(name, attributes);
    }
    static void onEnd(void* self, const XML_Char* name) { static_cast<XmlEvents*>(self)->end(name); }
    static void onText(void* self, const XML_Char* text, int length) {
        auto* events = static_cast<XmlEvents*>(self);
        if (events->h_.text) events->h_.text(std::string_view(text, static_cast<size_t>(length)));
    }
    // Stops the parse at the start of any DOCTYPE, so nothing declared inside it is used.
    static void onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<XmlEvents*>(self)->refuse("dokumenttypdeklarationer läses inte");
    }

    void start(const XML_Char* name, const XML_Char** attributes) {
        // Depth is counted before the handler runs. Past kMaxDepth the handler is not called and
        // the parse stops; end decrements the depth on every close.
        if (++depth_ > kMaxDepth) return refuse("för djupt nästlade element");
        XmlElement element{localName(name), {}};
        // expat passes attributes as name and value pairs, ended by a null name.
        for (const XML_Char** a = attributes; *a; a += 2) element.attributes.emplace_back(localName(a[0]), a[1]);
        if (h_.start) h_.start(element);
    }

    void end(const XML_Char* name) {
        --depth_;
        if (h_.end) h_.end(localName(name));
    }

    void refuse(const char* why) {
        // Keeps the first reason. XML_FALSE makes the stop final, so XML_Parse returns an error
        // status.
        if (refusal_.empty()) refusal_ = why;
        XML_StopParser(parser_, XML_FALSE);
    }

    const XmlHandler& h_;
    XML_Parser parser_ = nullptr;
    int depth_ = 0;
    std::string refusal_;
};

} // namespace

// Searches linearly and returns the first attribute with that local name, or null when no
// attribute has it.
const std::string* XmlElement::attribute(std::string_view wanted) const {
    for (const auto& [key, value] : attributes)
        if (key == wanted) return &value;
    return nullptr;
}

void readXml(const std::string& inputName, const std::string& partName, std::string_view document,
             const XmlHandler& handler) {
    // No encoding is forced, so expat follows the document's own declaration.
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) throw std::bad_alloc();
    XmlEvents events(handler);
    events.attach(parser.get());
    // expat takes its input in pieces of at most INT_MAX bytes.
    constexpr size_t kPiece = size_t{1} << 30;
    XML_Status status = XML_STATUS_OK;
    size_t offset = 0;
    do {
        const size_t length = std::min(kPiece, document.size() - offset);
        const bool last = offset + length == document.size();
        status = XML_Parse(parser.get(), document.data() + offset, static_cast<int>(length), last ? XML_TRUE : XML_FALSE);
        offset += length;
    } while (status == XML_STATUS_OK && offset < document.size());
    if (status == XML_STATUS_OK) return;
    // A refusal recorded by XmlEvents takes precedence over expat's error code. The reported
    // position is the parser's, and expat counts columns from 0, hence the + 1.
    const std::string why =
        events.refusal().empty() ? swedishError(XML_GetErrorCode(parser.get())) : events.refusal();
    malformed(notXlsxMessage(inputName, partName + ": ogiltig XML på rad " +
                                            std::to_string(XML_GetCurrentLineNumber(parser.get())) +
                                            ", kolumn " +
                                            std::to_string(XML_GetCurrentColumnNumber(parser.get()) + 1) + ": " +
                                            why));
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Escapes text and double-quoted attribute values. A carriage return is written as a character
    // reference because an XML parser would otherwise turn it into a line feed.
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
