#pragma once
// Texts are UTF-8 inside the program; material files hold Windows-1252 (the Windows ANSI
// code page of the design programs).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace belmora {

// Whether a text fits where it is to be shown: within so many characters, or the pixels of
// a column or a box in its font.
using TextFits = std::function<bool(const std::string& text)>;

// The first n characters (code points) of a UTF-8 text.
std::string utf8Left(const std::string& s, int n);
int utf8Length(const std::string& s);
// Lower case as the Swedish locale does it (ASCII and the Latin-1 letters).
std::string utf8Lower(const std::string& s);
bool equalsIgnoreCase(const std::string& a, const std::string& b);
std::string trimLeft(const std::string& s);
void appendUtf8(std::string& out, char32_t codePoint);

// The character of a UTF-8 text that begins at byte i: its code point and length in bytes. A
// malformed sequence (an overlong form, a surrogate, anything above U+10FFFF, a cut or stray
// byte) is U+FFFD of one byte, and not valid.
struct Utf8Character {
    char32_t codePoint;
    size_t length;
    bool valid;
};
Utf8Character decodeUtf8At(std::string_view text, size_t i);
// UTF-8 to Windows-1252; a character the code page cannot hold becomes '?'.
std::string toAnsi(const std::string& utf8);
// A control character that no text of a material file holds: the C0 controls but the tab and
// the line breaks, and DEL.
constexpr bool isRefusedControl(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}
// What the readers of documents ask of every text, found in one pass over it.
struct TextScan {
    // Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    bool validUtf8 = true;
    std::optional<char32_t> firstControl; // see isRefusedControl
    // The first character the code page cannot hold; a malformed sequence counts as U+FFFD.
    std::optional<char32_t> firstNotInAnsi;
};
TextScan scanText(std::string_view utf8);
// Windows-1252 to UTF-8; the five unassigned bytes map to the C1 controls.
std::string fromAnsi(const std::string& ansi);
// n Windows-1252 bytes as UTF-8 into `out`, which has room for 3n bytes; returns how many
// bytes were written.
size_t ansiToUtf8(const unsigned char* ansi, size_t n, char* out);
// The first `capacity` characters of a UTF-8 text in Windows-1252, written to `out` as toAnsi
// would give them; returns how many bytes were written.
size_t ansiInto(std::string_view utf8, char* out, size_t capacity);

} // namespace belmora
