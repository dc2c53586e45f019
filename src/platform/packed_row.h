#pragma once
// The texts of one grid row packed into one block of memory: each cell its length (seven bits
// a byte, low first) and its UTF-8 bytes, empty cells at the end left out. Rows are never
// changed in place: a changed row is a new block, so copies of a grid's rows (the states of
// the edit history) share every row that did not change.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace belmora {

class PackedRow {
public:
    PackedRow() = default; // every cell empty

    std::string_view cell(int col) const;
    // The number of cells up to the last one that is not empty.
    int cellCount() const;

    // The length before a cell's bytes; moves `p` past it.
    static size_t readLength(const char*& p) {
        size_t length = 0;
        for (int shift = 0;; shift += 7) {
            const auto b = static_cast<unsigned char>(*p++);
            length |= static_cast<size_t>(b & 0x7F) << shift;
            if (b < 0x80) return length;
        }
    }

    // Calls visit(text) for cells 0 .. count - 1 in order, empty ones included.
    template <typename Visit>
    void forEachCell(int count, Visit&& visit) const {
        const std::string_view all = bytes();
        const char* p = all.data();
        const char* end = p + all.size();
        for (int c = 0; c < count; ++c) {
            if (p >= end) {
                visit(std::string_view());
                continue;
            }
            const size_t length = readLength(p);
            visit(std::string_view(p, length));
            p += length;
        }
    }

    // This row with one cell replaced.
    PackedRow with(int col, std::string_view text) const;
    // Cells [0, cols) of `front`, the rest of `back`.
    static PackedRow merged(const PackedRow& front, const PackedRow& back, int cols);

    // Same texts in every cell.
    bool operator==(const PackedRow& other) const { return bytes_ == other.bytes_ || bytes() == other.bytes(); }

private:
    friend class RowBuilder;
    std::string_view bytes() const;

    // The size as four bytes, then the cells; it may lie inside a larger block of rows.
    std::shared_ptr<const char[]> bytes_;
};

// Builds rows cell after cell, straight into blocks that the rows taken share.
class RowBuilder {
public:
    RowBuilder();
    void add(std::string_view utf8);
    // A cell from Windows-1252 bytes, turned into UTF-8.
    void addAnsi(const unsigned char* bytes, int length);
    // The row built since the last one; the next one starts empty.
    PackedRow take();

private:
    static constexpr size_t kLargestSlab = 64 * 1024;
    static constexpr size_t kSizeBytes = sizeof(uint32_t);
    static constexpr size_t kMaxLengthBytes = 10;

    // Room for n more bytes of the row at pos_.
    char* room(size_t n);
    void startRow();

    std::shared_ptr<char[]> slab_; // the rows taken lie one after another in it
    size_t slabSize_ = 0;
    size_t rowStart_ = 0; // where the row being built starts: its size, then its cells
    size_t pos_ = 0;      // where its next cell goes
    size_t usedEnd_ = 0;  // the end of its last cell that is not empty
};

} // namespace belmora
