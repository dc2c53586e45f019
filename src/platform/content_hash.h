#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace belmora {

// A hash of a file's bytes, to tell whether it changed; the same whichever pieces it is fed in.
class ContentHash {
public:
    void add(std::string_view bytes);
    uint64_t value() const;

private:
    static constexpr size_t kLanes = 4;
    static constexpr size_t kGroup = 8 * kLanes; // bytes taken in one step, a word per lane
    void addGroup(const char* group);

    // Four independent lanes, so that the multiplications need not wait for each other.
    std::array<uint64_t, kLanes> lanes_{14695981039346656037ULL, 1, 2, 3};
    std::array<char, kGroup> pending_{}; // bytes not yet a whole group
    size_t pendingBytes_ = 0;
    uint64_t length_ = 0;
};
uint64_t contentHash(std::string_view bytes);

} // namespace belmora
