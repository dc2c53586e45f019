#include "materials/kinds.h"

#include "platform/text.h"

namespace belmora {

bool KindInfo::isValve() const {
    return layout.family == FileFamily::Valve;
}

const std::vector<KindInfo>& kindTable() {
    static const std::vector<KindInfo> table{
        {KindId::Stryp, "StrypVentilButton", "S&trypventil", "Stryp", 10, 4, 3, valveLayout()},
        {KindId::Styr, "StyrVentilButton", "St&yrVentil", "Styr", 10, 3, 3, valveLayout()},
        {KindId::FastKv, "FastKvButton", "M&ätenhet", "FastKv", 10, 5, 3, valveLayout()},
        {KindId::Diff, "DiffTrycksButton", "D&iff.Trycksventil", "Diff", 10, 9, 3, valveLayout()},
        {KindId::Avst, "AvstButton", "A&vstängningsventil", "Avst", 10, 3, 3, valveLayout()},
        {KindId::Pipe, "RoerButton", "R&ör värme och kyla", "Rör", 10, 5, 3, pipeLayout()},
        {KindId::TapWater, "TappRorButton", "Rör tappvatten", "Rör", 10, 14, 4, tapWaterLayout()},
        {KindId::Radiator, "RadiatorButton", "&Radiator", "radiator", 12, 9, 3, radiatorLayout()},
        {KindId::Absorbent, "AbsorbentButton", "Ljudabsorbenter", "absorbent", 12, 7, 3, absorbentLayout()},
        {KindId::Duct, "KanalButton", "Kanaler", "kanal", 12, 19, 3, ductLayout()},
        {KindId::Bend, "BojKanalButton", "Böjar", "kanalboj", 12, 26, 3, bendLayout()},
    };
    return table;
}

const KindInfo& kindInfo(KindId id) {
    return kindTable()[static_cast<size_t>(id)];
}

std::optional<KindId> valveKindByName(const std::string& name) {
    std::string lower = utf8Lower(name);
    for (const KindInfo& k : kindTable())
        if (k.isValve() && utf8Lower(std::string(k.kindName)) == lower) return k.id;
    return std::nullopt;
}

} // namespace belmora
