/*
 * Fills the buffer TextOut writes into: append copies text through room and advance, flush hands
 * the unsent bytes to the sink and then empties the buffer, and grow reallocates while keeping
 * what is written.
 */
#include "exchange/text_out.h"

#include <algorithm>
#include <cstring>


namespace belmora::exchange {

void TextOut::append(std::string_view text) {
    char* p = room(text.size());
    std::memcpy(p, text.data(), text.size());
    advance(p + text.size());
}

void TextOut::flush() {
    if (!sink_) return;
    if (size_ > 0) sink_(text());
    size_ = 0;
}

void TextOut::grow(size_t n) {
    const size_t capacity = std::max({capacity_ * 2, size_ + n, size_t{4096}});
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

} // namespace belmora::exchange
