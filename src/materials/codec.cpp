/*
 * Reads and writes little-endian fields at byte offsets in a record string: an int16 from two
 * bytes, a float from four bytes assembled into a uint32 and bit-cast, and length-prefixed short
 * strings converted between Windows-1252 and UTF-8. No offset is checked, so every offset plus its
 * width or capacity must lie inside the record.
 */
#include "materials/codec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/text.h"

namespace belmora {

namespace {

uint32_t readU32(std::string_view r, int off) {
    uint32_t v = 0;
    // Byte off+3 is shifted in first and ends most significant: bytes 00 00 80 3F give 0x3F800000,
    // which bit-casts to 1.0f.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(r[off + i]);
    return v;
}

} // namespace

int16_t readInt16(std::string_view record, int offset) {
    auto lo = static_cast<unsigned char>(record[offset]);
    auto hi = static_cast<unsigned char>(record[offset + 1]);
    // The unsigned 16 bits are reinterpreted as signed, so bytes FF FF read as -1.
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

float readSingle(std::string_view record, int offset) {
    return std::bit_cast<float>(readU32(record, offset));
}

std::string readShortString(std::string_view record, int offset, int capacity) {
    // A length byte of 200 in a field of capacity 30 reads only 30 bytes.
    int length = std::min<int>(static_cast<unsigned char>(record[offset]), capacity);
    return fromAnsi(std::string(record.substr(offset + 1, length)));
}

void writeInt16(std::string& record, int offset, int16_t value) {
    auto u = static_cast<uint16_t>(value);
    record[offset] = static_cast<char>(u & 0xFF);
    record[offset + 1] = static_cast<char>(u >> 8);
}

void writeSingle(std::string& record, int offset, float value) {
    uint32_t u = std::bit_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

void writeShortString(std::string& record, int offset, int capacity, std::string_view utf8) {
    char* field = record.data() + offset + 1;
    std::memset(field, 0, capacity);
    // The length byte is the count ansiInto reports for what it wrote into the just-zeroed field.
    record[offset] = static_cast<char>(ansiInto(utf8, field, static_cast<size_t>(capacity)));
}

} // namespace belmora
