/*
 * Sorts and checks the rows of a heating or cooling pipe file in place, working on Dim and the
 * store columns listed in kPipeColumns.
 */
#include "materials/pipe.h"

#include <utility>

namespace belmora {

void sortPipeRows(NumberRow* rows, int n) {
    // Every pair is compared both ways; a swap moves only Dim and the kPipeColumns values, so the
    // other store columns stay where they are.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (rows[j].dim > rows[i].dim) {
                std::swap(rows[i].dim, rows[j].dim);
                for (int c : kPipeColumns) std::swap(rows[i].v[c], rows[j].v[c]);
            }
}

std::optional<std::string> checkPipeRows(const NumberRow* rows, int n) {
    if (auto message = nonFiniteValueMessage(pipeLayout(), rows, n)) return message;
    for (int i = 0; i < n; ++i) {
        const NumberRow& r = rows[i];
        if (r.dim <= 0 || !(r.v[kInvDiam] > 0) || !(r.v[kYtrahet] > 0) || !(r.v[kMaxR] > 0))
            return "Alla fälten i kolumn 1 - 4 måste ha värden större än 0";
    }
    return std::nullopt;
}

} // namespace belmora
