#pragma once
// Text for a person at a terminal. A Windows console shows UTF-8 bytes only as far as its code
// page and the runtime's text mode let it, so text for a console goes to it as UTF-16; every
// other stream (a file, a pipe, a terminal on another system) gets the UTF-8 bytes unchanged.
#include <cstdio>
#include <string_view>

namespace belmora {

// Writes the UTF-8 text to the stream (after what the stream still buffers). False when the
// write failed; errno then tells why.
bool writeText(std::FILE* stream, std::string_view utf8);

} // namespace belmora
