/*
 * Re-rates radiator catalogue rows to a target temperature system and rewrites the information
 * lines that name the systems the rows left. Each column lookup is resolved once from the radiator
 * layout and carries the name the column has in messages, so every failure in a row becomes a
 * BelmoraError that names its column. rerateRadiatorRows checks the target once, then passes each
 * non-empty row through reratedRadiatorRow, collecting refusals and the systems rows left.
 * reratedInfoLine reads that outcome, so it is called after the rows have been re-rated.
 */
#include "tools/rerate.h"

#include <algorithm>
#include <array>
#include <regex>

#include "materials/kinds.h"
#include "materials/numbers.h"
#include "materials/records.h"
#include "platform/text.h"

namespace belmora {

namespace {

// A radiator column the calculation reads or writes, by its field and the name it has in messages.
struct RatingColumn {
    // Index into both the radiator layout's fields and the radiator kind's grid columns;
    // notFitting reads both tables with it.
    int col;
    const char* name;
};

RatingColumn ratingColumn(const char* field, const char* name) {
    return {radiatorLayout().column(field), name};
}

const RatingColumn& outputColumn() {
    // Function-local statics resolve each column index on first use, so the layout is searched
    // once per column rather than once per row.
    static const RatingColumn c = ratingColumn("MaxEffekt", "Max. effekt");
    return c;
}

// Supply, return and room temperature.
const std::array<RatingColumn, 3>& temperatureColumns() {
    static const std::array<RatingColumn, 3> c = {ratingColumn("TilloppTemp", "Tilloppstemperatur"),
                                                  ratingColumn("ReturTemp", "Returtemperatur"),
                                                  ratingColumn("RumsTemp", "Rumstemperatur")};
    return c;
}

const RatingColumn& exponentColumn() {
    static const RatingColumn c = ratingColumn("NFaktor", "n-faktorn");
    return c;
}

// Why `text` cannot stand in the column's field: a number longer than the field would be cut
// into another number.
std::optional<std::string> notFitting(const RatingColumn& c, const std::string& text) {
    const GridColumn& column = describe(KindId::Radiator).columns[static_cast<size_t>(c.col)];
    const FieldSpec& field = radiatorLayout().columns[static_cast<size_t>(c.col)];
    if (!numberLongerThanField(column, field, text)) return std::nullopt;
    return std::string(c.name) + ": " + numberLongerThanFieldReason(field, text);
}

std::string cellText(const PackedRow& row, const RatingColumn& c) {
    const std::string text(row.cell(c.col));
    // An empty cell and a cell of blanks alike count as missing, because find_first_not_of returns
    // npos for both; the refusal then reads "<name> saknas".
    if (text.find_first_not_of(' ') == std::string::npos) throw BelmoraError(std::string(c.name) + " saknas");
    return text;
}

// The converter's conversions, read from the texts a catalogue keeps (a decimal point or comma).
template <typename Parse>
auto parsed(const PackedRow& row, const RatingColumn& c, Parse parse) {
    // Any ConversionError from `parse` is relabelled with the column name, e.g. "n-faktorn: …";
    // the missing-cell error from cellText passes through unchanged.
    const std::string text = cellText(row, c);
    try {
        return parse(text);
    } catch (const ConversionError& e) {
        throw BelmoraError(std::string(c.name) + ": " + e.what());
    }
}

int watts(const std::string& text) {
    // Only a whole number of watts is accepted; when wholeWatts yields nothing, the resulting
    // ConversionError is relabelled by parsed().
    if (const auto whole = wholeWatts(text)) return *whole;
    throw ConversionError(text, true);
}

float exponent(const std::string& text) {
    // The text is first brought to a decimal point, so "1,3" and "1.3" both read as 1.3; the value
    // is then narrowed to float, the precision the converter window keeps for its exponent.
    return static_cast<float>(parseReal(DecimalFormat(text, DecimalMode::Point), '.'));
}

// The system a row is rated at; throws BelmoraError when a temperature is missing or no number.
TemperatureSystem ratedSystem(const PackedRow& row) {
    // A braced initialiser evaluates left to right, so supply is read before return and return
    // before room; the first missing or unreadable one is the one reported.
    const auto& [supply, ret, room] = temperatureColumns();
    return {parsed(row, supply, parseInteger), parsed(row, ret, parseInteger), parsed(row, room, parseInteger)};
}

// The row's system when it can be read, else nothing.
std::optional<TemperatureSystem> readableSystem(const PackedRow& row) {
    try {
        // Used only for refused rows, to learn which system they still stay at; a row whose
        // temperatures cannot be read contributes nothing.
        return ratedSystem(row);
    } catch (const BelmoraError&) {
        return std::nullopt;
    }
}

void addOnce(std::vector<TemperatureSystem>& systems, const TemperatureSystem& s) {
    if (std::find(systems.begin(), systems.end(), s) == systems.end()) systems.push_back(s);
}

} // namespace

std::string systemText(const TemperatureSystem& system) {
    // {55, 45, 20} gives "55/45/20"; a negative temperature keeps its minus sign from to_string.
    return std::to_string(system.supply) + "/" + std::to_string(system.ret) + "/" + std::to_string(system.room);
}

std::optional<std::string> systemRefusal(const TemperatureSystem& system) {
    // The tests run in order, so 40/45/50 gets only the supply/return reason. Equality is refused
    // too: 55/55/20 fails the first test.
    if (system.supply <= system.ret) return "framledningen måste vara högre än returen";
    if (system.ret <= system.room) return "returen måste vara högre än rumstemperaturen";
    return std::nullopt;
}

void checkRerateTarget(const TemperatureSystem& target) {
    std::optional<std::string> reason = systemRefusal(target);
    const int temperatures[] = {target.supply, target.ret, target.room};
    // The loop stops at the first reason: order first, then the field width of supply, return and
    // room in turn.
    for (size_t i = 0; i < 3 && !reason; ++i) reason = notFitting(temperatureColumns()[i], std::to_string(temperatures[i]));
    if (reason) throw BelmoraError("Kan inte räkna om till " + systemText(target) + " °C: " + *reason + ".");
}

PackedRow reratedRadiatorRow(const PackedRow& row, const TemperatureSystem& target) {
    // The output is read first, so a row missing several values is refused for its output before
    // its temperatures or exponent are looked at.
    const int rated = parsed(row, outputColumn(), watts);
    const TemperatureSystem existing = ratedSystem(row);
    if (const auto refusal = systemRefusal(existing)) throw BelmoraError(*refusal + " (" + systemText(existing) + " °C)");
    const float n = parsed(row, exponentColumn(), exponent);
    // Written as !(n > 0) so that a NaN exponent, for which every comparison is false, is refused
    // along with zero and negative values.
    if (!(n > 0)) throw BelmoraError("n-faktorn måste vara större än 0");
    std::string rerated;
    try {
        // The output is stored as a whole number through to_string. A FloatingPointError becomes a
        // refusal of this row, so the run goes on with the next one.
        rerated = std::to_string(outputAtSystem(rated, existing, target, n));
    } catch (const FloatingPointError&) {
        throw BelmoraError("den nya effekten blir för stor för att räknas ut");
    }
    // A new output wider than its field would be cut into another number, so the row is refused
    // instead.
    if (const auto reason = notFitting(outputColumn(), rerated)) throw BelmoraError(*reason);
    const auto& [supply, ret, room] = temperatureColumns();
    // Only the output and the three temperatures change; the chained `with` calls build a new row
    // and leave `row` as it was.
    return row.with(outputColumn().col, rerated)
        .with(supply.col, std::to_string(target.supply))
        .with(ret.col, std::to_string(target.ret))
        .with(room.col, std::to_string(target.room));
}

RerateOutcome rerateRadiatorRows(std::vector<PackedRow>& rows, const TemperatureSystem& target,
                                 const RowProgress& progress) {
    // A bad target throws here, before any row is read, so the caller gets one error rather than
    // one refusal per row.
    checkRerateTarget(target);
    static const int designation = radiatorLayout().column("Beteckning");
    RerateOutcome outcome;
    std::vector<TemperatureSystem> kept;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Empty rows are skipped together with the progress call, so `done` can jump by more than
        // one between calls.
        if (rows[i].cellCount() == 0) continue;
        try {
            PackedRow rerated = reratedRadiatorRow(rows[i], target);
            // The old system is added only after a successful re-rating; ratedSystem cannot throw
            // here, since reratedRadiatorRow has already read the same cells.
            addOnce(outcome.leftSystems, ratedSystem(rows[i]));
            // The row is assigned only on success, so a refused row keeps its original cells.
            rows[i] = std::move(rerated);
        } catch (const BelmoraError& e) {
            // Row numbers start at 1: the row at index 0 is reported as "Rad 1".
            outcome.refused.push_back({static_cast<int>(i) + 1, std::string(rows[i].cell(designation)), e.what()});
            if (const auto system = readableSystem(rows[i])) addOnce(kept, *system);
        }
        if (progress) progress(i + 1, rows.size());
    }
    // A system some row stays at is still stated rightly.
    std::erase_if(outcome.leftSystems, [&](const TemperatureSystem& s) {
        // Trace: rows at 75/65/20 and 55/45/20, target 55/45/20, one 75/65/20 row refused. Both
        // systems enter leftSystems; 55/45/20 is the target and 75/65/20 is still in kept, so
        // leftSystems ends empty and no info line is rewritten.
        return s == target || std::find(kept.begin(), kept.end(), s) != kept.end();
    });
    return outcome;
}

std::string reratedInfoLine(int number, const std::string& line, const RerateOutcome& outcome,
                            const TemperatureSystem& target) {
    // The lookahead requires the unit after an optional blank without consuming it, so the unit
    // stays in the line. At most nine digits per number keep std::stoi within int range.
    static const std::regex statedSystem("(-?[0-9]{1,9})/(-?[0-9]{1,9})/(-?[0-9]{1,9})(?= ?\xC2\xB0"
                                         "C)");
    static const std::string adjoining = "0123456789/.,-";
    std::string result;
    size_t copied = 0;
    for (auto m = std::sregex_iterator(line.begin(), line.end(), statedSystem); m != std::sregex_iterator(); ++m) {
        const size_t at = static_cast<size_t>(m->position(0));
        // A match that follows a digit, slash, point, comma or minus sign is part of a longer
        // token, e.g. "1.55/45/20 °C", and is left as it is.
        if (at > 0 && adjoining.find(line[at - 1]) != std::string::npos) continue;
        const TemperatureSystem stated{std::stoi(m->str(1)), std::stoi(m->str(2)), std::stoi(m->str(3))};
        if (std::find(outcome.leftSystems.begin(), outcome.leftSystems.end(), stated) == outcome.leftSystems.end())
            continue;
        // Copies the text since the last replacement, then puts the target in place of the stated
        // numbers; the unit that follows is copied later with the rest of the line.
        result += line.substr(copied, at - copied) + systemText(target);
        copied = at + static_cast<size_t>(m->length(0));
    }
    result += line.substr(copied);
    // Only a line that was actually changed is checked, so an over-long line that is left
    // unchanged is returned as it is. The length is counted in UTF-8 characters.
    if (copied > 0 && utf8Length(result) > kInfoCapacity)
        throw BelmoraError("Informationsrad " + std::to_string(number) + " blir \"" + result + "\", som har fler än " +
                           std::to_string(kInfoCapacity) + " tecken och inte ryms i fältet.");
    return result;
}

std::string refusalLine(const RerateRefusal& refusal) {
    // A refused row without a designation still gets a readable name in the message.
    const std::string designation = refusal.designation.empty() ? "utan beteckning" : refusal.designation;
    return "Rad " + std::to_string(refusal.row) + ", " + designation + ": " + refusal.reason;
}

} // namespace belmora
