#pragma once
// What the fuzz targets share: a property that does not hold stops the run with its reason,
// so libFuzzer keeps the input that showed it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "exchange/exchange.h"
#include "exchange/json.h"

namespace belmora::fuzz {

[[noreturn]] inline void broken(const std::string& property) {
    std::fprintf(stderr, "property broken: %s\n", property.c_str());
    std::abort();
}

inline void require(bool holds, const std::string& property) {
    if (!holds) broken(property);
}

// The next sizeof(T) bytes of the input as a T; missing bytes are zero.
template <typename T>
T take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t n = std::min(size, sizeof value);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

// Export's whole document of a file's bytes.
inline std::string exportedJson(const RecordLayout& layout, std::string_view bytes) {
    exchange::TextOut text;
    exchange::exportBytes(layout, bytes, {}, text);
    return std::string(text.text());
}

inline std::string exportedCsv(const RecordLayout& layout, std::string_view bytes, const exchange::CsvStyle& style) {
    exchange::TextOut text;
    exchange::exportBytes(layout, bytes, {true, style}, text);
    return std::string(text.text());
}

inline bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Everything export and import carry, numbers compared by their bits.
inline bool sameContent(const Catalogue& a, const Catalogue& b) {
    if (a.layout != b.layout || a.header.version != b.header.version || a.header.info1 != b.header.info1 ||
        a.header.info2 != b.header.info2 || a.kindName != b.kindName || !sameBits(a.drivKvs, b.drivKvs) ||
        a.textRows != b.textRows || a.numberRows.size() != b.numberRows.size())
        return false;
    for (size_t r = 0; r < a.numberRows.size(); ++r) {
        if (a.numberRows[r].dim != b.numberRows[r].dim) return false;
        for (size_t c = 0; c < a.numberRows[r].v.size(); ++c)
            if (!sameBits(a.numberRows[r].v[c], b.numberRows[r].v[c])) return false;
    }
    return true;
}

} // namespace belmora::fuzz
