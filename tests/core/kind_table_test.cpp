// The kind descriptions against the kind enumeration, and the editor's open and save of the
// sample catalogues.
#include <algorithm>
#include <filesystem>
#include <set>

#include "materials/codec.h"
#include "materials/kinds.h"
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
