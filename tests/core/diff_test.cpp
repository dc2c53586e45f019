// Comparing two catalogues: rows matched by each kind's key, repeated keys in order, the fields
// saved with the rows, and numbers by value only when asked.
#include <gtest/gtest.h>

#include <map>

#include "materials/diff.h"

using namespace belmora;

namespace {

// A row per key, with `other` in the layout's last field; the other fields stay empty (zero
// for pipes and valves).
Catalogue catalogueOf(const RecordLayout& layout, const std::vector<std::pair<std::string, std::string>>& rows) {
    Catalogue c;
    c.layout = &layout;
    c.header.version = static_cast<int16_t>(layout.version);
    if (layout.family == FileFamily::Valve) c.kindName = "Styr";
    const FieldSpec& key = keyField(layout);
    const FieldSpec& other = layout.columns.back();
    for (const auto& [keyText, otherText] : rows) {
        if (layout.numeric()) {
            NumberRow& row = c.numberRows.emplace_back();
            enterFieldText(key, row, keyText, '.');
            enterFieldText(other, row, otherText, '.');
            continue;
        }
        RowBuilder b;
        for (const FieldSpec& field : layout.columns)
            b.add(&field == &key ? keyText : &field == &other ? otherText : std::string());
        c.textRows.push_back(b.take());
    }
    return c;
}

// Every difference, kept.
struct Differences : DifferenceSink {
    std::vector<TextChange> fields;
    std::vector<RowDifference> rows;
    bool any = false;
    void field(const TextChange& change) override { fields.push_back(change); }
    void row(const RowDifference& row) override { rows.push_back(row); }
};

Differences compared(const Catalogue& older, const Catalogue& newer, bool numeric) {
    Differences d;
    d.any = compareCatalogues(older, newer, numeric, d);
    EXPECT_EQ(d.any, !d.fields.empty() || !d.rows.empty());
    return d;
}

RowDifference removed(const std::string& key, int oldRow) {
    return {RowChange::Removed, key, oldRow, 0, {}};
}
RowDifference added(const std::string& key, int newRow) {
    return {RowChange::Added, key, 0, newRow, {}};
}

} // namespace

TEST(CatalogueDiff, EveryKindMatchesRowsByItsKey) {
    const std::map<FileFamily, std::string> keys = {
        {FileFamily::Pipe, "Dim"},      {FileFamily::Valve, "Dim"},       {FileFamily::TapWater, "Dim"},
        {FileFamily::Radiator, "Beteckning"}, {FileFamily::Absorbent, "Material"}, {FileFamily::Duct, "Dimension"},
        {FileFamily::Bend, "FrittMatt"}};
    for (const RecordLayout* layout : allLayouts()) {
        const std::string name(layout->familyName);
        ASSERT_EQ(keys.at(layout->family), keyField(*layout).name) << name;
        const std::string last(layout->columns.back().name);
        // 15 leaves, 25 changes its last field and moves to the front, 32 is new.
        const Catalogue older = catalogueOf(*layout, {{"15", "1"}, {"20", "2"}, {"25", "3"}});
        const Catalogue newer = catalogueOf(*layout, {{"25", "4"}, {"20", "2"}, {"32", "5"}});
        const Differences d = compared(older, newer, false);
        EXPECT_TRUE(d.fields.empty()) << name;
        const std::vector<RowDifference> expected = {
            removed("15", 1), {RowChange::Changed, "25", 3, 1, {{last, "3", "4"}}}, added("32", 3)};
        EXPECT_EQ(expected, d.rows) << name;
        EXPECT_FALSE(compared(older, older, false).any) << name;
    }
}

TEST(CatalogueDiff, RepeatedKeysAndGroupHeadingsAreMatchedInOrder) {
    // The second "Betong" is matched with the second one, wherever it stands; a heading is a
    // row like any other, found by its text.
    const Catalogue older = catalogueOf(absorbentLayout(), {{"Väggar", ""}, {"Betong", "0.02"}, {"Golv", ""},
                                                            {"Betong", "0.03"}, {"Betong", "0.04"}});
    const Catalogue newer = catalogueOf(absorbentLayout(), {{"Väggar", ""}, {"Betong", "0.02"}, {"Tak", ""},
                                                            {"Betong", "0.05"}, {"Betong", "0.04"}, {"Betong", "0.06"}});
    const std::vector<RowDifference> expected = {removed("Golv", 3),
                                                 {RowChange::Changed, "Betong", 4, 4, {{"Abs4000", "0.03", "0.05"}}},
                                                 added("Tak", 3), added("Betong", 6)};
    EXPECT_EQ(expected, compared(older, newer, false).rows);
}

TEST(CatalogueDiff, FieldsSavedWithTheRowsAreCompared) {
    Catalogue older = catalogueOf(valveLayout(), {{"15", "1"}});
    Catalogue newer = older;
    newer.header.info2 = "Ny leverantör";
    newer.kindName = "Stryp";
    newer.drivKvs = 0.5f;
    const std::vector<TextChange> expected = {
        {"info2", "", "Ny leverantör"}, {"kindName", "Styr", "Stryp"}, {"drivKvs", "0", "0.5"}};
    EXPECT_EQ(expected, compared(older, newer, false).fields);
    // A kind without a kind name or drive pressure compares none.
    Catalogue tap = catalogueOf(tapWaterLayout(), {{"15", "1"}});
    Catalogue tapNewer = tap;
    tapNewer.kindName = "Rör";
    EXPECT_FALSE(compared(tap, tapNewer, false).any);
}

TEST(CatalogueDiff, NumericComparesNumbersKeptAsTextsByValue) {
    struct Case { const RecordLayout& layout; std::string oldKey, oldText, newKey, newText; bool sameWithNumeric; };
    for (const Case& c : {Case{tapWaterLayout(), "15", "1.30", "15", "1,3", true},
                          Case{ductLayout(), "100", "0.5", "100.0", "0.50", true},
                          Case{radiatorLayout(), "P1", "1.28", "P1", "1.280", true},
                          // A designation is no number, and a text no number is compared as it is.
                          Case{radiatorLayout(), "1", "1.28", "1.0", "1.28", false},
                          Case{tapWaterLayout(), "15", "ca 1", "15", "ca 1.0", false}}) {
        const Catalogue older = catalogueOf(c.layout, {{c.oldKey, c.oldText}});
        const Catalogue newer = catalogueOf(c.layout, {{c.newKey, c.newText}});
        EXPECT_TRUE(compared(older, newer, false).any) << c.oldText;
        EXPECT_EQ(c.sameWithNumeric, !compared(older, newer, true).any) << c.oldText;
    }
}
