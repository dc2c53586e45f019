// The kind descriptions against the kind enumeration, and the editor's open and save of the
// sample catalogues.
#include <algorithm>
#include <filesystem>
#include <set>

#include "materials/codec.h"
#include "materials/kinds.h"
#include "platform/errors.h"
#include "workspace_fixture.h"

namespace belmora::testing {
namespace {

TEST(KindTable, AgreesWithTheKindEnumerationAndTheRecordTables) {
    ASSERT_EQ(kKindCount, kindTable().size());
    TempDir dir;
    Workspace ws(dir);
    std::set<const RadioButton*> buttons;
    for (size_t i = 0; i < kKindCount; ++i) {
        const KindDescription& k = kindTable()[i];
        EXPECT_EQ(static_cast<KindId>(i), k.id) << k.caption;
        EXPECT_EQ(&k, &describe(k.id));
        buttons.insert(&ws->button(k.id));
        ASSERT_TRUE(k.columnWidths) << k.caption;
        if (k.numeric()) {
            EXPECT_TRUE(k.checkNumbers && k.sortNumbers && k.rowLimit) << k.caption;
            for (const GridColumn& c : k.columns) {
                ASSERT_TRUE(c.field) << k.caption;
                EXPECT_EQ(&k.layout.field(c.field->name), c.field) << k.caption;
            }
        } else {
            // A text kind's grid column i is its record's field i.
            EXPECT_EQ(k.layout.columns.size(), k.columns.size()) << k.caption;
            EXPECT_FALSE(k.checkNumbers || k.sortNumbers) << k.caption;
        }
        EXPECT_EQ(k.id, kindOfFile(k.layout, std::string(k.kindName))) << k.caption;
    }
    EXPECT_EQ(kKindCount, buttons.size());
}

// A stored text of a column of numbers outside the grid: canonical numbers with the table's
// decimal separator and back; every other text as it is, and back as it is unless it is a
// number in the table's form.
TEST(KindTable, NumberTextsCrossTablesAndComeBack) {
    for (const char* number : {"0", "600", "-0.5", "1.28", "0.30", "2.0", "10.4"})
        EXPECT_TRUE(isCanonicalNumber(number)) << number;
    for (const char* text : {"", "1,30", " 600", "600 ", "..00", "1e3", "+5", ".5", "5.", "05", "-", "1.2.3", "ca 600"})
        EXPECT_FALSE(isCanonicalNumber(text)) << text;

    const GridColumn& height = describe(KindId::Radiator).columns[1];
    const GridColumn& name = describe(KindId::Radiator).columns[0];
    ASSERT_TRUE(height.holdsNumbers);
    ASSERT_FALSE(name.holdsNumbers);
    const struct {
        const char* stored;
        char separator;
        const char* exchanged;
        bool comesBack;
    } cases[] = {
        {"1.28", ',', "1,28", true},  {"0.30", ',', "0,30", true}, {"600", ',', "600", true},
        {"1,30", ',', "1,30", false}, {"1,30", '.', "1,30", true}, {"1.3", '.', "1.3", true},
        {" 600", ',', " 600", true},  {"1 200", ',', "1 200", false}, {"ca 600", ',', "ca 600", true},
        {"", ',', "", true},
    };
    for (const auto& c : cases) {
        const std::string exchanged = exchangedText(height, c.stored, c.separator);
        EXPECT_EQ(c.exchanged, exchanged) << c.stored;
        EXPECT_EQ(c.comesBack, storedText(height, exchanged, c.separator) == c.stored) << c.stored;
    }
    EXPECT_EQ("1200.5", storedText(height, "1 200,5", ','));
    EXPECT_EQ("1,5", exchangedText(name, "1,5", '.'));
    EXPECT_EQ("1,5", storedText(name, "1,5", ','));
}

// Tables write numbers with a decimal point or a decimal comma; a number of the form a table
// does not have would be stored as another number, since the design programs take either
// separator for the decimal one ("1.000" is 1, not 1000).
TEST(KindTable, NumbersOfTheOtherTableFormAreFoundAndPutInTheTableForm) {
    const struct {
        const char* text;
        char separator;
        bool inForm;
        const char* otherForm; // in the table's form; nullptr: none
    } cases[] = {
        {"1,5", ',', true, nullptr},         {"1 200,5", ',', true, nullptr},  {"5,5E-05", ',', true, nullptr},
        {"055", ',', true, nullptr},         {"600", '.', true, nullptr},      {"1e3", ',', true, nullptr},
        {"1.000", ',', false, "1,000"},      {"1,000", '.', false, "1.000"},   {"-0.25", ',', false, "-0,25"},
        {"1 000,5", '.', false, "1 000.5"},  {"5.5E-05", ',', false, "5,5E-05"}, {"1,000.5", '.', false, "1000.5"},
        {"1.000,5", ',', false, "1000,5"},   {"1,000,000", '.', false, "1000000"}, {"12.345.678", ',', false, "12345678"},
        {"1,2,3", '.', false, nullptr},      {"1.2.3", ',', false, nullptr},   {"1,0000.5", '.', false, nullptr},
        {"ca 1.5", ',', false, nullptr},     {"2,", '.', false, nullptr},      {",5", '.', false, nullptr},
        {"", ',', false, nullptr},           {" 600", ',', false, nullptr},    {"1,5", '.', false, "1.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.inForm, isNumberInForm(c.text, c.separator)) << c.text << " " << c.separator;
        const auto other = numberOfOtherForm(c.text, c.separator);
        EXPECT_EQ(c.otherForm != nullptr, other.has_value()) << c.text << " " << c.separator;
        if (c.otherForm && other) {
            EXPECT_EQ(c.otherForm, *other) << c.text;
            EXPECT_TRUE(isNumberInForm(*other, c.separator)) << c.text;
        }
    }
    const GridColumn& height = describe(KindId::Radiator).columns[1];
    EXPECT_EQ("5.5E-05", storedText(height, "5,5E-05", ','));
    EXPECT_EQ("-1200.5", storedText(height, "-1 200,5", ','));
}

TEST(KindTable, FieldValuesAsTextsReadBackExactly) {
    const RecordLayout& layout = pipeLayout();
    NumberRow row;
    enterFieldText(layout.field("Dim"), row, "15", '.');
    enterFieldText(layout.field("InvDiam"), row, "0,0216", ',');
    enterFieldText(layout.field("MaxR"), row, "1 200", '.');
    enterFieldText(layout.field("Ytrahet"), row, "5e-05", ',');
    EXPECT_EQ("15", fieldText(layout.field("Dim"), row, ','));
    EXPECT_EQ("0,0216", fieldText(layout.field("InvDiam"), row, ','));
    EXPECT_EQ("1200", fieldText(layout.field("MaxR"), row, '.'));
    EXPECT_EQ("5e-05", fieldText(layout.field("Ytrahet"), row, ','));
    enterFieldText(layout.field("MaxR"), row, "", '.');
    EXPECT_EQ(0.0f, row.v[kMaxR]);
    for (const char* bad : {"1.5", "x", "40000"})
        EXPECT_THROW(enterFieldText(layout.field("Dim"), row, bad, '.'), ConversionError) << bad;
    EXPECT_THROW(enterFieldText(layout.field("MaxR"), row, "0.5", ','), ConversionError);
}

#ifdef BELMORA_EXAMPLES_DIR
// Opening a sample and saving it unchanged writes the same bytes, in the decimal mode its
// numbers are written in (the tap-water check and the absorbent reader convert the separator).
TEST(KindTable, EditorSavesEverySampleCatalogueByteForByte) {
    std::set<const RecordLayout*> layouts;
    for (const auto& entry : std::filesystem::directory_iterator(BELMORA_EXAMPLES_DIR)) {
        const std::string file = entry.path().filename().string();
        const RecordLayout* layout = layoutForExtension(entry.path().extension().string());
        if (!layout) continue;
        const std::string original = readWholeFile(entry.path().string());
        const auto kind = kindOfFile(*layout, layout->kindNameOffset
                                                  ? readShortString(original, *layout->kindNameOffset, kKindNameCapacity)
                                                  : std::string());
        ASSERT_TRUE(kind) << file;
        bool sameBytes = false;
        for (char separator : {'.', ','}) {
            TempDir dir;
            dir.write(file, original);
            Workspace ws(dir, separator);
            ws.click(*kind);
            ws.pick(entry.path().stem().string());
            ws.save();
            EXPECT_EQ(std::vector<std::string>{}, ws.messages()) << file;
            sameBytes = sameBytes || original == dir.read(file);
        }
        EXPECT_TRUE(sameBytes) << file;
        layouts.insert(layout);
    }
    EXPECT_EQ(allLayouts().size(), layouts.size()) << "a sample of every file format";
}
#endif

} // namespace
} // namespace belmora::testing
