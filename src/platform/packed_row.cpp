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
        if (!cell(std::string_view(p, length))) return;
        p += length;
    }
}

} // namespace

std::string_view PackedRow::bytes() const {
    if (!bytes_) return {};
    uint32_t size = 0;
    std::memcpy(&size, bytes_.get(), sizeof size);
    return {bytes_.get() + sizeof size, size};
}

std::string_view PackedRow::cell(int col) const {
    std::string_view found;
    int c = 0;
    forEachStored(bytes(), [&](std::string_view text) {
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
    for (; c <= col; ++c) row.add(c == col ? text : std::string_view());
    return row.take();
}

PackedRow PackedRow::merged(const PackedRow& front, const PackedRow& back, int cols) {
    if (back.cellCount() <= cols && front.cellCount() <= cols) return front;
    RowBuilder row;
    const int n = std::max(cols, back.cellCount());
    for (int c = 0; c < n; ++c) row.add(c < cols ? front.cell(c) : back.cell(c));
    return row.take();
}

void RowBuilder::addLength(size_t length) {
    while (length >= 0x80) {
        bytes_.push_back(static_cast<char>((length & 0x7F) | 0x80));
        length >>= 7;
    }
    bytes_.push_back(static_cast<char>(length));
}

void RowBuilder::add(std::string_view utf8) {
    addLength(utf8.size());
    bytes_.append(utf8);
    if (!utf8.empty()) usedEnd_ = bytes_.size();
}

void RowBuilder::addAnsi(const unsigned char* bytes, int length) {
    // One byte for the length is kept free; the text is at most three times as long in UTF-8.
    const size_t lengthAt = bytes_.size();
    bytes_.push_back('\0');
    for (int i = 0; i < length; ++i) appendAnsiAsUtf8(bytes_, bytes[i]);
    const size_t utf8Length = bytes_.size() - lengthAt - 1;
    if (utf8Length < 0x80) {
        bytes_[lengthAt] = static_cast<char>(utf8Length);
    } else {
        const std::string text = bytes_.substr(lengthAt + 1);
        bytes_.resize(lengthAt);
        addLength(text.size());
        bytes_.append(text);
    }
    if (utf8Length > 0) usedEnd_ = bytes_.size();
}

PackedRow RowBuilder::take() {
    PackedRow row;
    const auto size = static_cast<uint32_t>(usedEnd_);
    if (size > 0) {
        auto block = std::make_shared_for_overwrite<char[]>(sizeof size + size);
        std::memcpy(block.get(), &size, sizeof size);
        std::memcpy(block.get() + sizeof size, bytes_.data(), size);
        row.bytes_ = std::move(block);
    }
    bytes_.clear();
    usedEnd_ = 0;
    return row;
}

} // namespace belmora
