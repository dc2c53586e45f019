#pragma once
// Pipe and valve rows, their numbers as the tests of every layer build them.
#include <cstdint>

#include "materials/records.h"

namespace belmora::testing {

// A pipe row that passes the pipe check unless the values given say otherwise.
inline NumberRow pipeRow(int16_t dim, float invDiam, float maxR = 100, float ytrahet = 0.00005f, float ksi = 0.5f) {
    NumberRow r;
    r.dim = dim;
    r.v[kInvDiam] = invDiam;
    r.v[kMaxR] = maxR;
    r.v[kYtrahet] = ytrahet;
    r.v[kKsiBojar] = ksi;
    return r;
}

} // namespace belmora::testing
