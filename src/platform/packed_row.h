#pragma once
// The texts of one grid row packed into one block of memory: each cell its length (seven bits
// a byte, low first) and its UTF-8 bytes, empty cells at the end left out. Rows are never
// changed in place: a changed row is a new block, so copies of a grid's rows (the states of
// the edit history) share every row that did not change. Rows live in blocks of many rows,
// counted by a plain (not atomic) count: they belong to the one user-interface thread.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace belmora {

// A block of rows and the number of rows (and builders) that hold it; freed with the last.
struct RowSlab {
    size_t holders;
    char* bytes() { return reinterpret_cast<char*>(this + 1); }
    static RowSlab* make(size_t size);
    static void hold(RowSlab* slab) {
        if (slab) ++slab->holders;
    }
    static void release(RowSlab* slab) {
        if (slab && --slab->holders == 0) ::operator delete(slab);
    }
};

class PackedRow {
public:
    PackedRow() = default; // every cell empty
    PackedRow(const PackedRow& other) : slab_(other.slab_), at_(other.at_) { RowSlab::hold(slab_); }
    PackedRow(PackedRow&& other) noexcept
        : slab_(std::exchange(other.slab_, nullptr)), at_(std::exchange(other.at_, nullptr)) {}
    PackedRow& operator=(PackedRow other) noexcept {
        std::swap(slab_, other.slab_);
        std::swap(at_, other.at_);
        return *this;
    }
    ~PackedRow() { RowSlab::release(slab_); }

    std::string_view cell(int col) const;
    // The number of cells up to the last one that is not empty.
    int cellCount() const;
    // Whether a cell from `col` on holds text.
    bool hasTextFrom(int col) const;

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
    bool operator==(const PackedRow& other) const { return at_ == other.at_ || bytes() == other.bytes(); }

private:
    friend class RowBuilder;
    std::string_view bytes() const;

    RowSlab* slab_ = nullptr;
    const char* at_ = nullptr; // in the slab: the size as four bytes, then the cells
};

// Builds rows cell after cell, straight into blocks that the rows taken share.
class RowBuilder {
public:
    RowBuilder();
    ~RowBuilder() { RowSlab::release(slab_); }
    RowBuilder(const RowBuilder&) = delete;
    RowBuilder& operator=(const RowBuilder&) = delete;
    void add(std::string_view utf8) {
        // A short text whose length takes one byte, the most common, straight into the block.
        if (utf8.size() < 0x80 && pos_ + 1 + utf8.size() <= slabSize_) {
            char* p = slab_->bytes() + pos_;
            p[0] = static_cast<char>(utf8.size());
            if (!utf8.empty()) std::memcpy(p + 1, utf8.data(), utf8.size());
            pos_ += 1 + utf8.size();
            if (!utf8.empty()) usedEnd_ = pos_;
            return;
        }
        addMakingRoom(utf8);
    }
    // A cell from Windows-1252 bytes, turned into UTF-8. Short ASCII texts, the most common,
    // are copied as they are checked.
    void addAnsi(const unsigned char* bytes, int length) {
        if (length < 0x80 && pos_ + 1 + static_cast<size_t>(length) <= slabSize_) {
            char* p = slab_->bytes() + pos_;
            unsigned char high = 0;
            for (int i = 0; i < length; ++i) {
                high |= bytes[i];
                p[1 + i] = static_cast<char>(bytes[i]);
            }
            if (high < 0x80) {
                p[0] = static_cast<char>(length);
                pos_ += 1 + static_cast<size_t>(length);
                if (length > 0) usedEnd_ = pos_;
                return;
            }
        }
        addConverted(bytes, length);
    }
    // The row built since the last one; the next one starts empty.
    PackedRow take();

private:
    static constexpr size_t kLargestSlab = 64 * 1024;
    static constexpr size_t kSizeBytes = sizeof(uint32_t);
    static constexpr size_t kMaxLengthBytes = 10;

    void addMakingRoom(std::string_view utf8);
    void addConverted(const unsigned char* bytes, int length);
    // Room for n more bytes of the row at pos_.
    char* room(size_t n);
    void startRow();

    RowSlab* slab_ = nullptr; // the rows taken lie one after another in it
    size_t slabSize_ = 0;
    size_t rowStart_ = 0; // where the row being built starts: its size, then its cells
    size_t pos_ = 0;      // where its next cell goes
    size_t usedEnd_ = 0;  // the end of its last cell that is not empty
};

} // namespace belmora
