#include "materials/diff.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <functional>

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
    // `textColumns`: the grid columns of a text kind, none for pipes and valves.
    RowTexts(const Catalogue& c, const std::vector<GridColumn>* textColumns) : c_(c), textColumns_(textColumns) {}

    int size() const { return c_.rowCount(); }
    std::string cell(int row, int col) const {
        if (c_.layout->numeric()) return fieldText(c_.layout->columns[col], c_.numberRows[row], '.');
        return std::string(c_.textRows[row].cell(col));
    }
    bool sameRow(const RowTexts& other, int row, int otherRow) const {
        if (c_.layout->numeric()) return c_.numberRows[row] == other.c_.numberRows[otherRow];
        return c_.textRows[row] == other.c_.textRows[otherRow];
    }
    bool holdsNumbers(int col) const { return textColumns_ && (*textColumns_)[col].holdsNumbers; }
    // The key of a text row as it stands, where the comparison takes it so.
    template <typename Comparison>
    std::optional<std::string_view> keyView(int row, int col, const Comparison& comparison) const {
        if (c_.layout->numeric() || comparison.keysByValue(col)) return std::nullopt;
        return c_.textRows[row].cell(col);
    }

private:
    const Catalogue& c_;
    const std::vector<GridColumn>* textColumns_;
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
    bool keysByValue(int col) const { return numeric_ && texts_.holdsNumbers(col); }
    // The key as rows are matched by it: with `numeric`, a number as the shortest text of its
    // value.
    std::string key(std::string text, int col) const {
        if (!keysByValue(col)) return text;
        const auto value = numberIn(text);
        if (!value) return text;
        char buffer[64];
        return "#" + std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, *value).ptr);
    }

private:
    const RowTexts& texts_;
    bool numeric_;
};

// The keys rows are matched by, as views into the rows or into `made` where a key had to be
// made (pipes and valves, numbers with --numeric).
std::vector<std::string_view> keysOf(const RowTexts& texts, const TextComparison& comparison, int keyCol,
                                     std::vector<std::string>& made) {
    std::vector<std::string_view> keys(static_cast<size_t>(texts.size()));
    for (int r = 0; r < texts.size(); ++r) {
        if (const auto view = texts.keyView(r, keyCol, comparison)) {
            keys[r] = *view;
            continue;
        }
        // Room for every key at once: a view must not move.
        if (made.empty()) made.reserve(keys.size());
        keys[r] = made.emplace_back(comparison.key(texts.cell(r, keyCol), keyCol));
    }
    return keys;
}

// The rows of one side from `from` on, by key: for each key the rows not yet taken, in order.
// Open addressing over flat arrays: a catalogue has up to millions of rows, and a node per key
// would cost more than reading the file.
class RowsByKey {
public:
    RowsByKey(const std::vector<std::string_view>& keys, size_t from) : keys_(keys), next_(keys.size(), -1) {
        size_t slots = 16;
        while (slots < 2 * (keys.size() - from)) slots *= 2;
        mask_ = slots - 1;
        slots_.assign(slots, Slot{});
        for (size_t r = from; r < keys.size(); ++r) {
            const size_t hash = hashOf(keys[r]);
            Slot& slot = slots_[slotOf(keys[r], hash)];
            const int row = static_cast<int>(r);
            if (slot.owner < 0) {
                slot = {row, row, row, static_cast<uint32_t>(hash)};
            } else {
                next_[slot.last] = row;
                slot.last = row;
            }
        }
    }

    // The first row of the key not yet taken, or -1.
    int take(std::string_view key) {
        Slot& slot = slots_[slotOf(key, hashOf(key))];
        const int row = slot.first;
        if (row >= 0) slot.first = next_[row];
        return row;
    }

private:
    struct Slot {
        int owner = -1; // a row with the slot's key; -1 for a free slot
        int first = -1; // the first row not yet taken
        int last = -1;  // the last row of the key
        uint32_t hash = 0; // of the key, so that most other keys are passed without comparing them
    };

    static size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

    // The key's slot, or the free one where it would go.
    size_t slotOf(std::string_view key, size_t hash) const {
        const auto tag = static_cast<uint32_t>(hash);
        size_t i = hash & mask_;
        while (slots_[i].owner >= 0 && (slots_[i].hash != tag || keys_[slots_[i].owner] != key)) i = (i + 1) & mask_;
        return i;
    }

    const std::vector<std::string_view>& keys_;
    std::vector<int> next_; // each row's next row of the same key
    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

// For each old row the new row it is matched with, or -1. Rows standing side by side under
// the same key, the most common case, need no index: they are the first of their key on both
// sides, so the rows after them are matched among themselves.
std::vector<int> matchedRows(const std::vector<std::string_view>& oldKeys, const std::vector<std::string_view>& newKeys) {
    std::vector<int> match(oldKeys.size(), -1);
    size_t same = 0;
    while (same < oldKeys.size() && same < newKeys.size() && oldKeys[same] == newKeys[same]) {
        match[same] = static_cast<int>(same);
        ++same;
    }
    RowsByKey newRows(newKeys, same);
    for (size_t r = same; r < oldKeys.size(); ++r) match[r] = newRows.take(oldKeys[r]);
    return match;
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

bool compareCatalogues(const Catalogue& older, const Catalogue& newer, bool numeric, DifferenceSink& sink) {
    const RecordLayout& layout = *older.layout;
    // A text kind's description; pipes and valves keep numbers, which compare as they are.
    const std::vector<GridColumn>* textColumns =
        layout.numeric() ? nullptr : &describe(*kindOfFile(layout, "")).columns;
    bool differ = false;
    const auto field = [&](const char* name, const std::string& before, const std::string& after) {
        if (before == after) return;
        sink.field({name, before, after});
        differ = true;
    };
    field("info1", older.header.info1, newer.header.info1);
    field("info2", older.header.info2, newer.header.info2);
    if (layout.kindNameOffset) field("kindName", older.kindName, newer.kindName);
    if (layout.drivKvsOffset) field("drivKvs", singleText(older.drivKvs), singleText(newer.drivKvs));

    const RowTexts oldRows(older, textColumns), newRows(newer, textColumns);
    const TextComparison comparison(oldRows, numeric);
    const int keyCol = layout.column(keyField(layout).name);
    std::vector<std::string> madeKeys;
    const std::vector<std::string_view> oldKeys = keysOf(oldRows, comparison, keyCol, madeKeys);
    std::vector<std::string> madeNewKeys;
    const std::vector<std::string_view> newKeys = keysOf(newRows, comparison, keyCol, madeNewKeys);
    const std::vector<int> match = matchedRows(oldKeys, newKeys);
    std::vector<bool> matchedNew(newKeys.size(), false);
    const int columns = static_cast<int>(layout.columns.size());
    RowDifference row; // one at a time, its texts' memory used again
    for (int r = 0; r < oldRows.size(); ++r) {
        const int n = match[r];
        if (n >= 0) matchedNew[n] = true;
        if (n >= 0 && oldRows.sameRow(newRows, r, n)) continue;
        row.change = n < 0 ? RowChange::Removed : RowChange::Changed;
        row.key = oldRows.cell(r, keyCol);
        row.oldRow = r + 1;
        row.newRow = n + 1;
        row.columns.clear();
        for (int col = 0; n >= 0 && col < columns; ++col) {
            std::string before = oldRows.cell(r, col), after = newRows.cell(n, col);
            if (!comparison.same(col, before, after))
                row.columns.push_back({std::string(layout.columns[col].name), std::move(before), std::move(after)});
        }
        if (n >= 0 && row.columns.empty()) continue;
        sink.row(row);
        differ = true;
    }
    for (size_t n = 0; n < newKeys.size(); ++n) {
        if (matchedNew[n]) continue;
        sink.row({RowChange::Added, newRows.cell(static_cast<int>(n), keyCol), 0, static_cast<int>(n) + 1, {}});
        differ = true;
    }
    return differ;
}

} // namespace belmora
