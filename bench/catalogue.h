#pragma once
// A radiator catalogue of N records in a program directory of its own, and the bound's side of
// opening it: the tightest read and decode of the same bytes.
#include <string>
#include <string_view>
#include <vector>

namespace belmora::bench {

// The directory (ending with '/') holding "Stor.trm" with `records` radiators; made once.
std::string catalogueDirectory(int records);
std::string catalogueBytes(int records);

// Every field of every record as UTF-8, a block of records at a time: each block's texts in one
// buffer, each cell's end in `ends`.
struct DecodedCells {
    static constexpr int kRecordsPerBlock = 4096;
    struct Block {
        std::string text;
        std::vector<unsigned> ends;
    };
    std::vector<Block> blocks;
    int columns = 0;
    int records = 0;
    int rows() const { return records; }
    std::string_view cell(int row, int col) const {
        const Block& b = blocks[row / kRecordsPerBlock];
        const size_t i = static_cast<size_t>(row % kRecordsPerBlock) * columns + col;
        const unsigned begin = i ? b.ends[i - 1] : 0;
        return std::string_view(b.text).substr(begin, b.ends[i] - begin);
    }
};

// read(2) of the file, a megabyte at a time into one buffer, and every short string of each
// block from Windows-1252 to UTF-8 by one table.
DecodedCells readAndDecode(const std::string& path);

} // namespace belmora::bench
