#pragma once
// The eleven material kinds of the main window and what distinguishes them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "materials/records.h"

namespace belmora {

enum class KindId { Stryp, Styr, FastKv, Diff, Avst, Pipe, TapWater, Radiator, Absorbent, Duct, Bend };

struct KindInfo {
    KindId id;
    std::string_view buttonName; // `StrypVentilButton` …
    std::string_view caption;    // with its & mnemonic
    std::string_view kindName;   // written into the records
    int nameLength;              // characters of the file-name box
    int columns;
    int fixedRows;
    const RecordLayout& layout;
    bool isValve() const;
};

const std::vector<KindInfo>& kindTable();
const KindInfo& kindInfo(KindId id);
// The valve kind whose kind name equals `name` without regard to case.
std::optional<KindId> valveKindByName(const std::string& name);

} // namespace belmora
