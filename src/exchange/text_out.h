#pragma once
// Export's document, written into one buffer: a writer asks for room for what it may write
// and then writes it byte by byte without a check for each. With a sink, what is written is
// handed on a block at a time, so that a document is never whole in memory.
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace belmora::exchange {

class TextOut {
public:
    using Sink = std::function<void(std::string_view)>;
    explicit TextOut(Sink sink = nullptr) : sink_(std::move(sink)) {}

    // Where `n` more bytes may be written; `advance` then says where the writing ended.
    char* room(size_t n) {
        if (capacity_ - size_ < n) grow(n);
        return data_.get() + size_;
    }
    void advance(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }
    void append(std::string_view text);

    // The end of a row: a sink gets what is written once it makes a block.
    void rowDone() {
        if (sink_ && size_ >= kBlock) flush();
    }
    // Hands the sink what it has not had.
    void flush();
    // What is written and not handed on: without a sink, the whole document.
    std::string_view text() const { return {data_.get(), size_}; }

private:
    static constexpr size_t kBlock = 1 << 20;
    void grow(size_t n);

    Sink sink_;
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

} // namespace belmora::exchange
