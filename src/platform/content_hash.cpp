/*
 * Hashes bytes to the same value however they are split into pieces. Whole 32-byte groups are
 * mixed into four lanes, a word per lane, by xor and multiply. Leftover bytes wait in pending_
 * until a group is full. value() folds the length, the lanes and the leftover bytes together.
 */
#include "platform/content_hash.h"

#include <algorithm>
#include <cstring>

namespace belmora {

namespace {
constexpr uint64_t kHashPrime = 1099511628211ULL;
}

void ContentHash::addGroup(const char* group) {
    for (size_t lane = 0; lane < kLanes; ++lane) {
        uint64_t word = 0;
        // memcpy reads the word without needing alignment; its value follows the machine's byte
        // order.
        std::memcpy(&word, group + 8 * lane, 8);
        lanes_[lane] = (lanes_[lane] ^ word) * kHashPrime;
    }
}

void ContentHash::add(std::string_view bytes) {
    length_ += bytes.size();
    if (pendingBytes_ > 0) {
        // Pending bytes are topped up first, so groups always start at multiples of 32 from the
        // start of the data. For example, with 10 pending and 40 new bytes, 22 complete the group
        // and the remaining 18 become pending.
        const size_t taken = std::min(kGroup - pendingBytes_, bytes.size());
        std::memcpy(pending_.data() + pendingBytes_, bytes.data(), taken);
        pendingBytes_ += taken;
        bytes.remove_prefix(taken);
        if (pendingBytes_ < kGroup) return;
        addGroup(pending_.data());
        pendingBytes_ = 0;
    }
    // A group of words at a time, the lanes kept in registers: a file of hundreds of
    // megabytes is hashed in milliseconds.
    uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
    const char* p = bytes.data();
    const char* end = p + bytes.size() / kGroup * kGroup;
    for (; p < end; p += kGroup) {
        uint64_t w[kLanes];
        std::memcpy(w, p, kGroup);
        a = (a ^ w[0]) * kHashPrime;
        b = (b ^ w[1]) * kHashPrime;
        c = (c ^ w[2]) * kHashPrime;
        d = (d ^ w[3]) * kHashPrime;
    }
    lanes_ = {a, b, c, d};
    bytes.remove_prefix(static_cast<size_t>(end - bytes.data()));
    std::memcpy(pending_.data(), bytes.data(), bytes.size());
    pendingBytes_ = bytes.size();
}

uint64_t ContentHash::value() const {
    uint64_t h = length_;
    for (uint64_t lane : lanes_) h = (h ^ lane) * kHashPrime;
    for (size_t i = 0; i < pendingBytes_; ++i) h = (h ^ static_cast<unsigned char>(pending_[i])) * kHashPrime;
    return h ^ (h >> 29);
}

uint64_t contentHash(std::string_view bytes) {
    ContentHash hash;
    hash.add(bytes);
    return hash.value();
}

} // namespace belmora
