#include "tools/rerate.h"


#include "materials/numbers.h"
#include "materials/records.h"

namespace belmora {

namespace {

// A radiator column the calculation reads, by its field and the name it has in messages.
struct RatingColumn {
    int col;
    const char* name;
};

RatingColumn ratingColumn(const char* field, const char* name) {
    return {radiatorLayout().column(field), name};
}

std::string cellText(const PackedRow& row, const RatingColumn& c) {
    const std::string text(row.cell(c.col));
    if (text.find_first_not_of(' ') == std::string::npos) throw BelmoraError(std::string(c.name) + " saknas");
    return text;
}

// The converter's conversions, read from the texts a catalogue keeps (a decimal point or comma).
template <typename Parse>
auto parsed(const PackedRow& row, const RatingColumn& c, Parse parse) {
    const std::string text = cellText(row, c);
    try {
        return parse(text);
    } catch (const ConversionError& e) {
        throw BelmoraError(std::string(c.name) + ": " + e.what());
    }
}

int watts(const std::string& text) {
    if (const auto whole = wholeWatts(text)) return *whole;
    throw ConversionError(text, true);
}

float exponent(const std::string& text) {
    return static_cast<float>(parseReal(DecimalFormat(text, DecimalMode::Point), '.'));
}

} // namespace

PackedRow reratedRadiatorRow(const PackedRow& row, const TemperatureSystem& target) {
    static const RatingColumn output = ratingColumn("MaxEffekt", "Max. effekt");
    static const RatingColumn supply = ratingColumn("TilloppTemp", "Tilloppstemperatur");
    static const RatingColumn ret = ratingColumn("ReturTemp", "Returtemperatur");
    static const RatingColumn room = ratingColumn("RumsTemp", "Rumstemperatur");
    static const RatingColumn nfaktor = ratingColumn("NFaktor", "n-faktor");
    const int rated = parsed(row, output, watts);
    const TemperatureSystem existing{parsed(row, supply, parseInteger), parsed(row, ret, parseInteger),
                                     parsed(row, room, parseInteger)};
    const float n = parsed(row, nfaktor, exponent);
    long long rerated = 0;
    try {
        rerated = outputAtSystem(rated, existing, target, n);
    } catch (const FloatingPointError& e) {
        throw BelmoraError(std::string("beräkningen går inte för systemet: ") + e.what());
    }
    return row.with(output.col, std::to_string(rerated))
        .with(supply.col, std::to_string(target.supply))
        .with(ret.col, std::to_string(target.ret))
        .with(room.col, std::to_string(target.room));
}

std::vector<RerateRefusal> rerateRadiatorRows(std::vector<PackedRow>& rows, const TemperatureSystem& target) {
    static const int designation = radiatorLayout().column("Beteckning");
    std::vector<RerateRefusal> refused;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].cellCount() == 0) continue;
        try {
            rows[i] = reratedRadiatorRow(rows[i], target);
        } catch (const BelmoraError& e) {
            refused.push_back({static_cast<int>(i) + 1, std::string(rows[i].cell(designation)), e.what()});
        }
    }
    return refused;
}

std::string refusalLine(const RerateRefusal& refusal) {
    const std::string designation = refusal.designation.empty() ? "utan beteckning" : refusal.designation;
    return "Rad " + std::to_string(refusal.row) + ", " + designation + ": " + refusal.reason;
}

} // namespace belmora
