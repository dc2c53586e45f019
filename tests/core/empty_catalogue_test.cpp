// A catalogue without a record is saved the same way by the editor and by belmora-cli's writer:
// as an empty file, which the design programs read as a catalogue of no material.
#include <gtest/gtest.h>

#include "materials/catalogue.h"
#include "materials/kinds.h"
#include "workspace_fixture.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

std::string fileName(const std::string& base, KindId kind) {
    return base + std::string(describe(kind).layout.extension);
}

} // namespace

TEST(EmptyCatalogue, TheEditorSavesAGridWithoutANamedRowAsAnEmptyFile) {
    for (KindId kind : {KindId::Radiator, KindId::TapWater, KindId::Absorbent}) {
        SCOPED_TRACE(fileName("", kind));
        TempDir dir;
        Workspace ws(dir);
        ws.click(kind);
        ws->ComboBox1.type("Tom");
        ws.save();
        EXPECT_EQ("", dir.read(fileName("Tom", kind)));
    }
}

TEST(EmptyCatalogue, TheWriterOfBelmoraCliSavesOneAsAnEmptyFile) {
    for (KindId kind : {KindId::Radiator, KindId::TapWater, KindId::Pipe, KindId::Stryp}) {
        SCOPED_TRACE(fileName("", kind));
        TempDir dir;
        dir.write(fileName("Tom", kind), "a catalogue that is replaced");
        Catalogue empty;
        empty.layout = &describe(kind).layout;
        empty.kindName = std::string(describe(kind).kindName);
        saveCatalogue(empty, {.path = dir.file(fileName("Tom", kind))});
        EXPECT_EQ("", dir.read(fileName("Tom", kind)));
    }
}
