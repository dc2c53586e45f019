#pragma once
// The record codec of the material files: little-endian int16 and IEEE Single, and short
// strings (a length byte, then the capacity's number of Windows-1252 bytes). A length byte
// larger than the capacity is read as the capacity; bytes beyond a string's length are
// written as zero, so the same content always gives the same bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace belmora {

int16_t readInt16(std::string_view record, int offset);
float readSingle(std::string_view record, int offset);
// The text of a short string, decoded from Windows-1252 to UTF-8.
std::string readShortString(std::string_view record, int offset, int capacity);

void writeInt16(std::string& record, int offset, int16_t value);
void writeSingle(std::string& record, int offset, float value);
// Encodes to Windows-1252, cut to the capacity; the rest of the field is zeroed.
void writeShortString(std::string& record, int offset, int capacity, std::string_view utf8);

} // namespace belmora
