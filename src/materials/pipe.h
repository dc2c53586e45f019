#pragma once
// Heating and cooling pipes (.rrm): the sort and the check of the rows.
#include <optional>
#include <string>

#include "materials/records.h"

namespace belmora {

// Ascending by Dim with the exchange procedure the design programs' files were always sorted
// by: rows with equal Dim do not keep their order. rows[0 .. n-1].
void sortPipeRows(NumberRow* rows, int n);
// The message of the first value that is no finite number, else of the first row with Dim,
// InvDiam, Ytrahet or MaxR not above zero.
std::optional<std::string> checkPipeRows(const NumberRow* rows, int n);

// The store columns a pipe row uses besides Dim.
constexpr int kPipeColumns[] = {kInvDiam, kMaxR, kYtrahet, kKsiBojar};

} // namespace belmora
