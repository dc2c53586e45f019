#include "cli/text_out.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/failure.h"
#include "platform/console_text.h"

namespace belmora::cli {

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

TextOut::Sink standardOutputSink() {
    return [](std::string_view text) {
        if (!writeText(stdout, text)) standardOutputFailed(errno);
    };
}

} // namespace belmora::cli
