#pragma once
// A radiator catalogue of N records in a program directory of its own, and the bound's side of
// opening it: the tightest read and decode of the same bytes.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "materials/records.h"

namespace belmora::bench {

// The directory (ending with '/') holding "Stor.trm" with `records` radiators: made once in
// each run, its own (no other run shares it), and removed when the run ends.
std::string catalogueDirectory(int records);
// The bytes of "Stor.trm"; with other information lines, the bytes an import of its rows writes.
std::string catalogueBytes(int records, const std::string& info1 = "Radiatorer från Åkerö",
                           const std::string& info2 = "55/45/20");
// The bytes an import of the CSV export of "Stor.trm" writes into a new file: a table has no
// information lines, and it gives the volume ("2,4", the other decimal form) with a point.
std::string csvImportBytes(int records);

// Each byte of Windows-1252 as UTF-8: its length and its bytes (padded, so that eight bytes
// can always be copied).
struct Utf8Of {
    std::array<std::array<char, 8>, 256> bytes{};
    std::array<unsigned char, 256> length{};
    Utf8Of();
};
const Utf8Of& utf8Of();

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

// read(2) until `size` bytes are in or the file ends; the bytes read.
size_t readFully(int fd, void* buffer, size_t size);
// write(2) of all the bytes, to a file descriptor or into a file made anew, then fsync(2).
void writeFully(int fd, const char* bytes, size_t size);
void writeAndSync(const std::string& path, const std::string& bytes);
// The least a durable replacement of the file `name` in `dir` takes: writeAndSync of a
// temporary file beside it, rename(2) over it, fsync(2) of the directory.
void replaceDurably(const std::string& dir, const std::string& name, const std::string& bytes);

// read(2) of the file, a megabyte at a time into one buffer, and every short string of each
// block from Windows-1252 to UTF-8 by one table.
DecodedCells readAndDecode(const std::string& path);

} // namespace belmora::bench
