#include "materials/diff.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace belmora {

namespace {

// The number a text of a column of numbers holds, with a decimal point or comma; none for a
// text that is no number.
std::optional<double> numberIn(std::string_view text) {
    try {
        return parseReal(DecimalFormat(std::string(text), DecimalMode::Point), '.');
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// The texts of a catalogue's rows, whichever store holds them.
class RowTexts {
public:
    RowTexts(const Catalogue& c, const KindDescription& kind) : c_(c), kind_(kind) {}

    int size() const { return c_.rowCount(); }
    std::string cell(int row, int col) const {
        if (c_.layout->numeric()) return fieldText(c_.layout->columns[col], c_.numberRows[row], '.');
        return std::string(c_.textRows[row].cell(col));
    }
    bool sameRow(const RowTexts& other, int row, int otherRow) const {
        if (c_.layout->numeric()) return c_.numberRows[row] == other.c_.numberRows[otherRow];
        return c_.textRows[row] == other.c_.textRows[otherRow];
    }
    bool holdsNumbers(int col) const { return !c_.layout->numeric() && kind_.columns[col].holdsNumbers; }

private:
    const Catalogue& c_;
    const KindDescription& kind_;
};

// Texts compared as the options say: by value where both are numbers of a column of numbers.
class TextComparison {
public:
    TextComparison(const RowTexts& texts, bool numeric) : texts_(texts), numeric_(numeric) {}

    bool same(int col, std::string_view a, std::string_view b) const {
        if (a == b) return true;
        if (!numeric_ || !texts_.holdsNumbers(col)) return false;
        const auto x = numberIn(a), y = numberIn(b);
        return x && y && *x == *y;
    }
    // The key as rows are matched by it: with `numeric`, a number as the shortest text of its
    // value.
    std::string key(std::string text, int col) const {
        if (!numeric_ || !texts_.holdsNumbers(col)) return text;
        const auto value = numberIn(text);
        if (!value) return text;
        char buffer[64];
        return "#" + std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, *value).ptr);
    }

private:
    const RowTexts& texts_;
    bool numeric_;
};

std::vector<std::string> keysOf(const RowTexts& texts, const TextComparison& comparison, int keyCol) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<size_t>(texts.size()));
    for (int r = 0; r < texts.size(); ++r) keys.push_back(comparison.key(texts.cell(r, keyCol), keyCol));
    return keys;
}

// For each old row the new row it is matched with, or -1.
std::vector<int> matchedRows(const std::vector<std::string>& oldKeys, const std::vector<std::string>& newKeys) {
    std::vector<int> match(oldKeys.size(), -1);
    // Rows in the same order, the most common case, need no index.
    if (oldKeys == newKeys) {
        for (size_t r = 0; r < match.size(); ++r) match[r] = static_cast<int>(r);
        return match;
    }
    struct Rows {
        std::vector<int> rows;
        size_t taken = 0;
    };
    std::unordered_map<std::string_view, Rows> newRowsByKey;
    for (size_t r = 0; r < newKeys.size(); ++r) newRowsByKey[newKeys[r]].rows.push_back(static_cast<int>(r));
    for (size_t r = 0; r < oldKeys.size(); ++r) {
        auto found = newRowsByKey.find(oldKeys[r]);
        if (found != newRowsByKey.end() && found->second.taken < found->second.rows.size())
            match[r] = found->second.rows[found->second.taken++];
    }
    return match;
}

void compareField(std::vector<TextChange>& fields, const char* name, const std::string& before, const std::string& after) {
    if (before != after) fields.push_back({name, before, after});
}

} // namespace

const FieldSpec& keyField(const RecordLayout& layout) {
    switch (layout.family) {
    case FileFamily::Pipe:
    case FileFamily::Valve:
    case FileFamily::TapWater: return layout.field("Dim");
    case FileFamily::Radiator: return layout.field("Beteckning");
    case FileFamily::Absorbent: return layout.field("Material");
    case FileFamily::Duct: return layout.field("Dimension");
    case FileFamily::Bend: return layout.field("FrittMatt");
    }
    throw std::logic_error("no key for the layout");
}

CatalogueDifference compareCatalogues(const Catalogue& older, const Catalogue& newer, bool numeric) {
    const RecordLayout& layout = *older.layout;
    const KindDescription& kind = describe(*kindOfFile(layout, ""));
    CatalogueDifference d;
    const FieldSpec& key = keyField(layout);
    d.keyColumn = std::string(key.name);
    compareField(d.fields, "info1", older.header.info1, newer.header.info1);
    compareField(d.fields, "info2", older.header.info2, newer.header.info2);
    if (layout.kindNameOffset) compareField(d.fields, "kindName", older.kindName, newer.kindName);
    if (layout.drivKvsOffset) compareField(d.fields, "drivKvs", singleText(older.drivKvs), singleText(newer.drivKvs));

    const RowTexts oldRows(older, kind), newRows(newer, kind);
    const TextComparison comparison(oldRows, numeric);
    const int keyCol = layout.column(key.name);
    const std::vector<std::string> oldKeys = keysOf(oldRows, comparison, keyCol);
    const std::vector<std::string> newKeys = keysOf(newRows, comparison, keyCol);
    const std::vector<int> match = matchedRows(oldKeys, newKeys);
    std::vector<bool> matchedNew(newKeys.size(), false);
    const int columns = static_cast<int>(layout.columns.size());
    for (int r = 0; r < oldRows.size(); ++r) {
        const int n = match[r];
        if (n < 0) {
            d.rows.push_back({RowChange::Removed, oldRows.cell(r, keyCol), r + 1, 0, {}});
            continue;
        }
        matchedNew[n] = true;
        if (oldRows.sameRow(newRows, r, n)) continue;
        RowDifference changed{RowChange::Changed, oldRows.cell(r, keyCol), r + 1, n + 1, {}};
        for (int col = 0; col < columns; ++col) {
            std::string before = oldRows.cell(r, col), after = newRows.cell(n, col);
            if (!comparison.same(col, before, after))
                changed.columns.push_back({std::string(layout.columns[col].name), std::move(before), std::move(after)});
        }
        if (!changed.columns.empty()) d.rows.push_back(std::move(changed));
    }
    for (size_t n = 0; n < newKeys.size(); ++n)
        if (!matchedNew[n])
            d.rows.push_back({RowChange::Added, newRows.cell(static_cast<int>(n), keyCol), 0, static_cast<int>(n) + 1, {}});
    return d;
}

} // namespace belmora
