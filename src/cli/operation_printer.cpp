/*
 * Writes each drawing call to the given stream as one text line instead of drawing it. beginJob
 * resets the page count and opens page 1, newPage numbers every later page, and textOut writes the
 * position and the escaped text. setFont only remembers family and size so that textWidth can ask
 * the injected measure for widths. A failed write goes to standardOutputFailed with errno.
 */
#include "cli/operation_printer.h"

#include <cerrno>

#include "cli/failure.h"

namespace belmora::cli {

OperationPrinter::OperationPrinter(const PrinterCaps& caps, TextMeasure measure, std::FILE* out)
    : caps_(caps), measure_(std::move(measure)), out_(out) {}

void OperationPrinter::beginJob(const std::string&) {
    // Resetting here makes a second job on the same printer start again at page 1.
    page_ = 0;
    newPage();
}

void OperationPrinter::newPage() {
    if (std::fprintf(out_, "page %d\n", ++page_) < 0) standardOutputFailed(errno);
}

void OperationPrinter::setFont(const std::string& family, int pointSize) {
    family_ = family;
    pointSize_ = pointSize;
}

void OperationPrinter::textOut(int x, int y, const std::string& text) {
    if (std::fprintf(out_, "text %d %d %s\n", x, y, quotedOperationText(text).c_str()) < 0)
        standardOutputFailed(errno);
}

int OperationPrinter::textWidth(const std::string& text) {
    return measure_(family_, pointSize_, text);
}

// Example: a"b followed by a tab gives "a\"b\t", and byte 0x01 gives \x01. Bytes from 0x80 up are
// copied unchanged, so UTF-8 text passes through byte for byte.
std::string quotedOperationText(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

} // namespace belmora::cli
