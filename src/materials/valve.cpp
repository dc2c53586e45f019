/*
 * Sorts and checks the rows of a valve file, whose kinds differ in which value columns they use.
 * valveColumns names those columns. sortValveRows runs exchange passes that move a row's dim and
 * only those columns, so values in other columns stay where they are. checkValveRows rejects
 * non-finite values, then non-positive ones, with a message for the kind.
 */
#include "materials/valve.h"

#include <functional>
#include <utility>

namespace belmora {

// Any kind not named in the switch falls to the default and gets kInvDiam and kKsi.
const std::vector<int>& valveColumns(KindId kind) {
    static const std::vector<int> stryp{kInvDiam, kMinKv, kMaxKv};
    static const std::vector<int> styr{kInvDiam, kKvs};
    static const std::vector<int> fastKv{kInvDiam, kKvs, kMinKv, kMaxKv};
    static const std::vector<int> diff{kInvDiam, kKvs, kMinKv, kMaxKv, kMinFlode, kMaxFlode, kMinTryck, kMaxTryck};
    static const std::vector<int> avst{kInvDiam, kKsi};
    switch (kind) {
    case KindId::Stryp: return stryp;
    case KindId::Styr: return styr;
    case KindId::FastKv: return fastKv;
    case KindId::Diff: return diff;
    default: return avst;
    }
}

namespace {

using Condition = std::function<bool(const NumberRow& ri, const NumberRow& rj)>;

void exchangePass(KindId kind, NumberRow* rows, int n, const Condition& exchange) {
    const auto& cols = valveColumns(kind);
    // For each i, every later row is compared with the row now at i, so position i ends holding
    // the extreme of rows i..n-1; e.g. ascending dims 3,1,2 become 1,3,2 at i=0, then 1,2,3 at
    // i=1.
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            if (exchange(rows[i], rows[j])) {
                std::swap(rows[i].dim, rows[j].dim);
                for (int c : cols) std::swap(rows[i].v[c], rows[j].v[c]);
            }
}

} // namespace

void sortValveRows(KindId kind, NumberRow* rows, int n) {
    auto ascending = [](const NumberRow& ri, const NumberRow& rj) { return rj.dim < ri.dim; };
    auto descending = [](const NumberRow& ri, const NumberRow& rj) { return rj.dim > ri.dim; };
    auto largerKvsFirst = [](const NumberRow& ri, const NumberRow& rj) {
        return rj.dim == ri.dim && ri.v[kKvs] < rj.v[kKvs];
    };
    switch (kind) {
    case KindId::Styr:
        exchangePass(kind, rows, n, descending);
        // This pass exchanges only rows of equal dim, so the dim order of the first pass holds,
        // and within one dim the larger Kvs comes first; e.g. two rows of dim 2 with Kvs 1 and 4
        // end as Kvs 4, 1.
        exchangePass(kind, rows, n, largerKvsFirst);
        break;
    case KindId::FastKv:
        exchangePass(kind, rows, n, ascending);
        exchangePass(kind, rows, n, largerKvsFirst);
        break;
    default: exchangePass(kind, rows, n, ascending); break;
    }
}

std::optional<std::string> checkValveRows(KindId kind, const NumberRow* rows, int n) {
    // Non-finite values are reported first, with their own message, before the kind's test.
    if (auto message = nonFiniteValueMessage(valveLayout(), rows, n)) return message;
    std::vector<int> tested;
    std::string message;
    switch (kind) {
    case KindId::Stryp:
        tested = {kInvDiam, kMinKv, kMaxKv};
        message = "Alla fälten i kolumn 1 - 4 måste ha värden större än 0";
        break;
    case KindId::Styr:
        tested = {kInvDiam, kKvs};
        message = "Alla fälten i kolumn 1 - 3 måste ha värden större än 0";
        break;
    case KindId::Diff:
        tested = valveColumns(KindId::Diff);
        message = "Alla fälten i matrisen måste ha värden större än 0";
        break;
    case KindId::FastKv:
        tested = {kInvDiam, kKvs, kMinKv, kMaxKv};
        message = "Alla fälten i kolumn 1 - 5 måste ha värden större än 0";
        break;
    default:
        tested = {kInvDiam};
        message = "Alla fälten i kolumn 1 och 2 måste ha värden större än 0";
        break;
    }
    // Dim is tested for every kind; the first row failing any test ends the check.
    for (int i = 0; i < n; ++i) {
        if (rows[i].dim <= 0) return message;
        for (int c : tested)
            if (!(rows[i].v[c] > 0)) return message;
    }
    return std::nullopt;
}

std::string valveNameTakenMessage(KindId owner) {
    std::string what;
    switch (owner) {
    case KindId::Stryp: what = "strypventil"; break;
    case KindId::Styr: what = "styrventil"; break;
    case KindId::Diff: what = "differenstrycksventil"; break;
    case KindId::FastKv: what = "mätenhet"; break;
    default: what = "avstängningsventil"; break;
    }
    return "Ventilnamn finns som\r" + what + "!\rVälj annat filnamn!";
}

} // namespace belmora
