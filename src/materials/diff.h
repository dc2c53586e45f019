#pragma once
// What changed from one catalogue to another of the same kind: the fields saved with the rows
// (the information lines, the kind name, the valves' drive pressure) and the rows, matched by
// the kind's key; a key that repeats is matched in order, its first row with the first.
#include <string>
#include <vector>

#include "materials/catalogue.h"

namespace belmora {

// One text that differs: a field or a column, its old and its new text.
struct TextChange {
    std::string name;
    std::string before;
    std::string after;
    bool operator==(const TextChange&) const = default;
};

enum class RowChange { Removed, Added, Changed };

struct RowDifference {
    RowChange change = RowChange::Changed;
    std::string key; // the text of the key column
    int oldRow = 0;  // from 1; 0 for a row only in the new catalogue
    int newRow = 0;  // from 1; 0 for a row only in the old one
    std::vector<TextChange> columns; // for a changed row, each column that differs, in order
    bool operator==(const RowDifference&) const = default;
};

// Where the differences go as they are found: first the fields saved with the rows ("info1",
// "info2", "kindName", "drivKvs"), then the rows of the old catalogue in order, removed or
// changed, then the added ones in the order of the new catalogue. A difference is valid only
// during the call.
class DifferenceSink {
public:
    virtual ~DifferenceSink() = default;
    virtual void field(const TextChange& change) = 0;
    virtual void row(const RowDifference& row) = 0;
};

// The key field of the layout's rows: the dimension (pipes, valves, tap-water pipes, ducts),
// the designation (radiators), the material (absorbents, group headings too) or the free
// measure (bends).
const FieldSpec& keyField(const RecordLayout& layout);

// Hands the differences between two catalogues of one layout to `sink`, one at a time, so
// that they are never all in memory; true when there was any. With `numeric`, texts that are
// numbers in a column of numbers are compared by value ("1.30" and "1,3" are the same), keys
// too; without it every text is compared as it is.
bool compareCatalogues(const Catalogue& older, const Catalogue& newer, bool numeric, DifferenceSink& sink);

} // namespace belmora
