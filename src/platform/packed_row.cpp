/*
 * Reads and rebuilds packed rows and writes new ones. A row starts with its size in four bytes,
 * followed by its cells, each a seven-bit length and its bytes. Readers walk the stored cells
 * after the size, and every cell past them counts as empty. Any change goes through RowBuilder: it
 * appends cells to a shared RowSlab, moves the row it has begun into a larger slab when room runs
 * out, and in take() writes the size up to the last non-empty cell, so trailing empty cells are
 * dropped.
 */
#include "platform/packed_row.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"

namespace belmora {

namespace {

// Calls `cell(text)` for each stored cell in order; stops when it returns false.
template <typename Visit>
void forEachStored(std::string_view bytes, Visit&& cell) {
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const size_t length = PackedRow::readLength(p);
        // A row stores no empty cells after its last non-empty one, so there may be fewer stored
        // cells than grid columns.
        if (!cell(std::string_view(p, length))) return;
        p += length;
    }
}

} // namespace

RowSlab* RowSlab::make(size_t size) {
    // The header is followed straight by `size` bytes, which bytes() reaches as this + 1; the
    // count starts at 1 for the builder that makes the slab.
    auto* slab = static_cast<RowSlab*>(::operator new(sizeof(RowSlab) + size));
    slab->holders = 1;
    return slab;
}

std::string_view PackedRow::bytes() const {
    if (!at_) return {};
    uint32_t size = 0;
    // Copied with memcpy because rows follow cells of any length, so at_ need not be aligned for a
    // uint32_t.
    std::memcpy(&size, at_, sizeof size);
    return {at_ + sizeof size, size};
}

std::string_view PackedRow::cell(int col) const {
    std::string_view found;
    int c = 0;
    forEachStored(bytes(), [&](std::string_view text) {
        // A column past the stored cells leaves `found` empty: column 5 of a row with two stored
        // cells gives "".
        if (c++ < col) return true;
        found = text;
        return false;
    });
    return found;
}

int PackedRow::cellCount() const {
    int n = 0;
    forEachStored(bytes(), [&](std::string_view) { return ++n, true; });
    return n;
}

PackedRow PackedRow::with(int col, std::string_view text) const {
    RowBuilder row;
    int c = 0;
    forEachStored(bytes(), [&](std::string_view cell) {
        row.add(c++ == col ? text : cell);
        return true;
    });
    // Pads a shorter row with empty cells: with one stored cell and col 3, cells 1 and 2 are empty
    // and cell 3 is the text; an empty text leaves trailing empties that take() drops.
    for (; c <= col; ++c) row.add(c == col ? text : std::string_view());
    return row.take();
}

bool PackedRow::hasTextFrom(int col) const {
    int c = 0;
    bool found = false;
    forEachStored(bytes(), [&](std::string_view) {
        // Only cells up to the last non-empty one are stored, so any stored cell at or past `col`
        // means that text follows from `col` on.
        found = c++ >= col;
        return !found;
    });
    return found;
}

PackedRow PackedRow::merged(const PackedRow& front, const PackedRow& back, int cols) {
    // When neither row holds text from `cols` on, the result equals front, and front's block is
    // shared instead of copied.
    if (!back.hasTextFrom(cols) && !front.hasTextFrom(cols)) return front;
    RowBuilder row;
    const int n = std::max(cols, back.cellCount());
    for (int c = 0; c < n; ++c) row.add(c < cols ? front.cell(c) : back.cell(c));
    return row.take();
}

RowBuilder::RowBuilder() {
    startRow();
}

char* RowBuilder::room(size_t n) {
    if (pos_ + n > slabSize_) {
        // Rows taken one after another (a file being read) share blocks that grow to 64 KiB,
        // one allocation for hundreds of rows. The cells begun so far move to the new block.
        const size_t begun = pos_ - rowStart_;
        // At least what the row needs, otherwise double the old size up to kLargestSlab: a full 8
        // KiB block is followed by a 16 KiB one.
        const size_t size = std::max(begun + n, std::min<size_t>(kLargestSlab, 2 * slabSize_));
        RowSlab* slab = RowSlab::make(size);
        // The size field is not copied, as take() writes it; at the first call begun equals
        // kSizeBytes, so the null slab_ is never read.
        if (begun > kSizeBytes)
            std::memcpy(slab->bytes() + kSizeBytes, slab_->bytes() + rowStart_ + kSizeBytes, begun - kSizeBytes);
        // Rows already taken still hold the old block, so it lives on until the last of them goes.
        RowSlab::release(slab_);
        slab_ = slab;
        slabSize_ = size;
        usedEnd_ -= rowStart_;
        pos_ = begun;
        rowStart_ = 0;
    }
    return slab_->bytes() + pos_;
}

void RowBuilder::startRow() {
    rowStart_ = pos_;
    pos_ += kSizeBytes;
    usedEnd_ = pos_;
}

namespace {

// 127 takes one byte, 128 and 300 take two.
size_t lengthBytes(size_t length) {
    size_t n = 1;
    for (; length >= 0x80; length >>= 7) ++n;
    return n;
}

void writeLength(char* p, size_t length) {
    // 300 is written low bits first: 0xAC (44 with its high bit set), then 2.
    for (; length >= 0x80; length >>= 7) *p++ = static_cast<char>((length & 0x7F) | 0x80);
    *p = static_cast<char>(length);
}

} // namespace

void RowBuilder::addMakingRoom(std::string_view utf8) {
    const size_t prefix = lengthBytes(utf8.size());
    char* p = room(prefix + utf8.size());
    writeLength(p, utf8.size());
    if (!utf8.empty()) std::memcpy(p + prefix, utf8.data(), utf8.size());
    pos_ += prefix + utf8.size();
    if (!utf8.empty()) usedEnd_ = pos_;
}

void RowBuilder::addConverted(const unsigned char* bytes, int length) {
    // Room for the longest UTF-8 (three bytes a character) and its length.
    const size_t most = 3 * static_cast<size_t>(length);
    const size_t reserved = lengthBytes(most);
    char* p = room(reserved + most);
    // Mostly ASCII, copied as it is checked; otherwise converted over the copy.
    char* text = p + reserved;
    unsigned char high = 0;
    for (int i = 0; i < length; ++i) {
        high |= bytes[i];
        text[i] = static_cast<char>(bytes[i]);
    }
    const size_t written = high < 0x80 ? static_cast<size_t>(length) : ansiToUtf8(bytes, static_cast<size_t>(length), text);
    // The text moves down when its length takes fewer bytes than were kept for it.
    const size_t prefix = lengthBytes(written);
    // For 50 non-ASCII bytes, 150 needs two length bytes; if 60 are written, one is enough and the
    // text moves down by one byte.
    if (prefix < reserved) std::memmove(p + prefix, text, written);
    writeLength(p, written);
    pos_ += prefix + written;
    if (written > 0) usedEnd_ = pos_;
}

PackedRow RowBuilder::take() {
    PackedRow row;
    // usedEnd_ moves only on non-empty cells, so empty cells after the last non-empty one are not
    // counted in the size.
    const auto size = static_cast<uint32_t>(usedEnd_ - rowStart_ - kSizeBytes);
    if (size > 0) {
        char* at = slab_->bytes() + rowStart_;
        std::memcpy(at, &size, kSizeBytes);
        RowSlab::hold(slab_);
        row.slab_ = slab_;
        row.at_ = at;
        // The next row starts after the last non-empty cell, over any trailing empty cells just
        // written.
        pos_ = usedEnd_;
    } else {
        // A row with no text takes no room and holds no block: it is the default row, and its
        // space is used again.
        pos_ = rowStart_;
    }
    startRow();
    return row;
}

} // namespace belmora
