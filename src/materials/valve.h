#pragma once
// Valves (.rvm): five kinds in one record format, told apart by the kind name in the records.
#include <optional>
#include <string>
#include <vector>

#include "materials/kind_id.h"
#include "materials/records.h"

namespace belmora {

// The store columns a valve kind uses besides Dim (the values its sort and row moves carry).
const std::vector<int>& valveColumns(KindId kind);
// The kind's exchange passes; rows with equal keys do not keep their order. rows[0 .. n-1].
void sortValveRows(KindId kind, NumberRow* rows, int n);
// The message of the first value that is no finite number, else the kind's message for the
// first row with a tested value not above zero.
std::optional<std::string> checkValveRows(KindId kind, const NumberRow* rows, int n);
// "Ventilnamn finns som\r…!\rVälj annat filnamn!" for a file of that valve kind.
std::string valveNameTakenMessage(KindId owner);

} // namespace belmora
