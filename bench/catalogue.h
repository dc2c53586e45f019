#pragma once
// A radiator catalogue of N records in a program directory of its own, and the bound's side of
// opening it: the tightest read and decode of the same bytes.
#include <string>
#include <vector>

namespace belmora::bench {

// The directory (ending with '/') holding "Stor.trm" with `records` radiators; made once.
std::string catalogueDirectory(int records);
std::string catalogueBytes(int records);

// Every field of every record as UTF-8 in one buffer, each cell's end in `ends`.
struct DecodedCells {
    std::string text;
    std::vector<unsigned> ends;
    int columns = 0;
    int rows() const { return columns ? static_cast<int>(ends.size()) / columns : 0; }
};

// read(2) of the file, a megabyte at a time into one buffer, and every short string of each
// block from Windows-1252 to UTF-8 by one table.
DecodedCells readAndDecode(const std::string& path);

} // namespace belmora::bench
