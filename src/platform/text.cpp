/*
 * Converts texts between the program's UTF-8 and Windows-1252 and checks them for what documents
 * refuse. decodeUtf8At is the single UTF-8 decoder, and every loop that meets a non-ASCII byte
 * steps on by the length it returns. ansiByte maps code points to code page bytes for toAnsi,
 * scanText and ansiInto, while ansiCodePoint and putUtf8 do the reverse for fromAnsi and
 * ansiToUtf8. ASCII text is the same in both encodings, so toAnsi and fromAnsi return it as it is,
 * and scanText and ansiInto pass eight ASCII bytes at a time.
 */
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace belmora {

namespace {

// Code points of the bytes 0x80 to 0x9F in Windows-1252; 0 where the byte is unassigned.
constexpr std::array<char32_t, 32> kHighTable = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Every byte looked at, without a branch: the short texts of the files are mostly ASCII.
bool isAscii(std::string_view s) {
    // Any byte of 0x80 or above leaves the high bit set in the OR of all bytes; an empty text
    // counts as ASCII.
    unsigned char high = 0;
    for (char c : s) high |= static_cast<unsigned char>(c);
    return high < 0x80;
}

// The code point of a Windows-1252 byte; an unassigned byte stands for the C1 control of its value.
char32_t ansiCodePoint(unsigned char b) {
    // Bytes below 0x80 and from 0xA0 up are the same value as code points in this code page, so
    // only 0x80 to 0x9F are looked up.
    if (b >= 0x80 && b < 0xA0 && kHighTable[b - 0x80]) return kHighTable[b - 0x80];
    return b;
}

// The code point as UTF-8 at `p`; returns the end.
char* putUtf8(char* p, char32_t cp) {
    // For example U+00E9 is below 0x800 and becomes 0xC3 0xA9; the caller must have room for four
    // bytes.
    if (cp < 0x80) {
        *p++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *p++ = static_cast<char>(0xC0 | (cp >> 6));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (cp >> 12));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (cp >> 18));
        *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return p;
}

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    // Never more code points than bytes, so this single reservation is enough.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const Utf8Character d = decodeUtf8At(s, i);
        out.push_back(d.codePoint);
        // A malformed byte has length 1, so the loop always moves on and ends.
        i += d.length;
    }
    return out;
}

// True when none of the eight bytes is beyond ASCII, below the blank or DEL: text that every
// check of scanText passes. Each test is exact about whether some byte has the property.
bool isPlainAscii(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    // Subtracting 0x20 from each byte borrows into its high bit when the byte is below the blank;
    // `& ~word` drops bytes whose high bit was already set.
    const uint64_t belowBlank = (word - kOnes * ' ') & ~word & kHighBits;
    // DEL bytes become zero, and the same borrow test then finds a zero byte.
    const uint64_t delBits = word ^ (kOnes * 0x7F);
    const uint64_t del = (delBits - kOnes) & ~delBits & kHighBits;
    // A set high bit means a byte beyond ASCII.
    return ((word & kHighBits) | belowBlank | del) == 0;
}

std::optional<unsigned char> ansiByte(char32_t cp) {
    // ASCII and 0xA0 to 0xFF are their own bytes; only the rest needs the table.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    // Table index i stands for byte 0x80 + i.
    for (size_t i = 0; i < kHighTable.size(); ++i)
        if (kHighTable[i] == cp && cp != 0) return static_cast<unsigned char>(0x80 + i);
    // The five unassigned bytes, which fromAnsi reads as C1 controls, are written back as read.
    if (cp >= 0x80 && cp < 0xA0 && kHighTable[cp - 0x80] == 0) return static_cast<unsigned char>(cp);
    return std::nullopt;
}

char32_t lowerCodePoint(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    // The Latin-1 capitals lie 32 below their small letters; 0xD7 in that range is not a letter
    // and stays.
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    // These capitals lie one below their small forms; the small form of U+0178 is U+00FF.
    if (cp == 0x160 || cp == 0x152 || cp == 0x17D) return cp + 1;
    if (cp == 0x178) return 0xFF;
    return cp;
}

} // namespace

std::string utf8Left(const std::string& s, int n) {
    // A negative count gives the whole text.
    if (n < 0) return s;
    size_t i = 0;
    // Each step takes a lead byte and then its continuation bytes (10xxxxxx): "Åsa" with n = 1
    // stops at byte 2 and gives "Å".
    for (int count = 0; i < s.size() && count < n; ++count) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return s.substr(0, i);
}

int utf8Length(const std::string& s) {
    int n = 0;
    // Counts every byte that is not a continuation byte, so each stray byte of a malformed text
    // counts as one character.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string utf8Lower(const std::string& s) {
    // Names are mostly ASCII: those bytes are lowered where they stand, without decoding.
    std::string out;
    out.reserve(s.size());
    // A malformed byte becomes U+FFFD, three bytes in UTF-8, so the result can be longer than the
    // input.
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            ++i;
            continue;
        }
        const Utf8Character d = decodeUtf8At(s, i);
        appendUtf8(out, lowerCodePoint(d.codePoint));
        i += d.length;
    }
    return out;
}

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    return utf8Lower(a) == utf8Lower(b);
}

void appendUtf8(std::string& out, char32_t cp) {
    char bytes[4];
    // putUtf8 writes at most four bytes, all that `bytes` holds.
    out.append(bytes, putUtf8(bytes, cp));
}

Utf8Character decodeUtf8At(std::string_view text, size_t i) {
    // Needs i < text.size().
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {lead, 1, true};
    const Utf8Character malformed{0xFFFD, 1, false};
    // Continuation bytes by lead: C2 to DF take 1, E0 to EF take 2, F0 to F4 take 3; C0, C1, F5
    // and up and stray continuation bytes give -1.
    const int extra = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                    : lead >= 0xF0 && lead <= 0xF4 ? 3 : -1;
    // The sequence is cut off when no more than `extra` bytes remain after i: a lead of 0xE2 with
    // two bytes left is malformed.
    if (extra < 0 || text.size() - i <= static_cast<size_t>(extra)) return malformed;
    // Keeps the payload bits of the lead: 0x1F for one extra byte, 0x0F for two, 0x07 for three.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return malformed;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms decode below the smallest value of their length: E0 80 80 gives 0, below
    // 0x800, and is malformed.
    const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return malformed;
    return {cp, static_cast<size_t>(extra) + 1, true};
}

std::string trimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    return s.substr(i);
}

std::string toAnsi(const std::string& utf8) {
    if (isAscii(utf8)) return utf8;
    std::string out;
    out.reserve(utf8.size());
    for (char32_t cp : decodeUtf8(utf8)) {
        auto b = ansiByte(cp);
        // A malformed sequence decodes to U+FFFD, which has no byte, so it becomes '?' as well.
        out += b ? static_cast<char>(*b) : '?';
    }
    return out;
}

TextScan scanText(std::string_view utf8) {
    TextScan scan;
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        // Only whole words are tested, and memcpy reads them at any alignment; the tail is checked
        // byte by byte.
        if (n - i >= 8) {
            uint64_t word;
            std::memcpy(&word, utf8.data() + i, sizeof word);
            // A failing word is not skipped: only byte i is examined, and the next word is tried
            // from i + 1.
            if (isPlainAscii(word)) {
                i += sizeof word;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // Only the first refused control is kept.
            if (!scan.firstControl && isRefusedControl(c)) scan.firstControl = c;
            ++i;
            continue;
        }
        const Utf8Character d = decodeUtf8At(utf8, i);
        // Once a malformed sequence is seen, validUtf8 stays false.
        scan.validUtf8 = scan.validUtf8 && d.valid;
        if (!scan.firstNotInAnsi && !ansiByte(d.codePoint)) scan.firstNotInAnsi = d.codePoint;
        i += d.length;
    }
    return scan;
}

std::string fromAnsi(const std::string& ansi) {
    if (isAscii(ansi)) return ansi;
    // Every byte decodes to a code point below U+10000, three UTF-8 bytes at most; the string is
    // then cut to the bytes written.
    std::string out(3 * ansi.size(), '\0');
    out.resize(ansiToUtf8(reinterpret_cast<const unsigned char*>(ansi.data()), ansi.size(), out.data()));
    return out;
}

size_t ansiToUtf8(const unsigned char* ansi, size_t n, char* out) {
    char* p = out;
    for (size_t i = 0; i < n; ++i) p = putUtf8(p, ansiCodePoint(ansi[i]));
    return static_cast<size_t>(p - out);
}

size_t ansiInto(std::string_view utf8, char* out, size_t capacity) {
    size_t n = 0;
    for (size_t i = 0; n < capacity && i < utf8.size();) {
        // ASCII is the same in both: eight bytes of it at a time where they fit.
        if (utf8.size() - i >= 8 && capacity - n >= 8) {
            uint64_t word;
            std::memcpy(&word, utf8.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                std::memcpy(out + n, &word, sizeof word);
                i += sizeof word;
                n += sizeof word;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out[n++] = static_cast<char>(c);
            ++i;
            continue;
        }
        const Utf8Character d = decodeUtf8At(utf8, i);
        const auto b = ansiByte(d.codePoint);
        // One output byte for each character, so n counts characters and the loop ends at
        // `capacity`.
        out[n++] = b ? static_cast<char>(*b) : '?';
        i += d.length;
    }
    return n;
}

} // namespace belmora
