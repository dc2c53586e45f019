// The editor and the lock of the file it shows: taken when a file is shown, gone when it is
// left, and a file another BELMORA holds shown read-only, following its holder's saves.
#include <algorithm>
#include <chrono>

#include "workspace_fixture.h"

#include "materials/catalogue_lock.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

const std::string kLockA = ".~belmora.A.rrm#";
const std::string kLockB = ".~belmora.B.rrm#";

int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Anna's editor, running on this computer (as this process, which runs).
LockHolder anna() {
    return {"anna", thisComputer(), thisProcess(), now()};
}

struct TwoPipeFiles {
    TempDir dir;
    std::unique_ptr<Workspace> ws;
    TwoPipeFiles() {
        dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f), pipeRow(15, 0.0216f)}, "Rör"));
        dir.write("B.rrm", numberFile(pipeLayout(), {pipeRow(20, 0.0273f)}, "Rör"));
        ws = std::make_unique<Workspace>(dir);
        ws->click(KindId::Pipe);
    }
    Workspace& operator*() { return *ws; }
    bool heldHere(const std::string& lock) const {
        if (!dir.exists(lock)) return false;
        const auto holder = parseLockText(dir.read(lock));
        return holder && holder->process == thisProcess() && holder->user != "anna";
    }
};

TEST(EditorLock, FollowsTheFileShownAndGoesWhenTheEditorLeavesIt) {
    TwoPipeFiles f;
    Workspace& ws = *f;
    ws.pick("A");
    EXPECT_TRUE(f.heldHere(kLockA));
    ws.pick("B");
    EXPECT_FALSE(f.dir.exists(kLockA));
    EXPECT_TRUE(f.heldHere(kLockB));
    ws.click(KindId::TapWater);
    EXPECT_FALSE(f.dir.exists(kLockB));

    ws.click(KindId::Pipe);
    ws.pick("A");
    ws->handleEvent([&] { ws->RaderaClick(); });
    EXPECT_FALSE(f.dir.exists("A.rrm"));
    EXPECT_FALSE(f.dir.exists(kLockA));

    ws.pick("B");
    EXPECT_TRUE(ws->FormClose());
    EXPECT_FALSE(f.dir.exists(kLockB));
    EXPECT_TRUE(ws.messages().size() == 1) << "only Radera's question";
}

TEST(EditorLock, HeldFileIsShownReadOnlyChangesNothingAndFollowsItsHolder) {
    TwoPipeFiles f;
    Workspace& ws = *f;
    f.dir.write(kLockA, lockText(anna()));
    const std::string before = f.dir.read("A.rrm");
    ws.pick("A");
    ASSERT_EQ(1u, ws.fake.messages.shown.size());
    EXPECT_EQ(MessageButtons::YesCancel, ws.fake.messages.shown[0].buttons);
    EXPECT_EQ(0u, ws.messages()[0].find("A.rrm redigeras av anna på " + thisComputer() + " sedan "));
    EXPECT_NE(std::string::npos, ws.messages()[0].find(".\rÖppna den skrivskyddad?"));

    EXPECT_TRUE(ws->readOnly());
    EXPECT_NE(std::string::npos, ws->Caption.find("skrivskyddad"));
    for (Control* c : {&ws->Spara, &ws->Radera, &ws->TaBort, &ws->LaegTill}) EXPECT_FALSE(c->enabled);
    EXPECT_EQ((std::vector<std::string>{"10", "15"}), ws.column(0));

    // Looking through the rows changes nothing and says nothing.
    ws.select(0, 4);
    ASSERT_EQ(1u, ws.messages().size());

    // Refused, whatever way it comes: the rows, the file and the holder's lock stay.
    ws.type(0, 3, "12");
    ws.save();
    ws->handleEvent([&] { ws->RaderaClick(); });
    ws->handleEvent([&] { ws->LaegTillClick(); });
    ws->handleEvent([&] { ws->Inform1.setText("Ändrad"); });
    EXPECT_EQ((std::vector<std::string>{"10", "15"}), ws.column(0));
    EXPECT_FALSE(ws->doc.unsavedChanges());
    EXPECT_EQ(before, f.dir.read("A.rrm"));
    EXPECT_EQ(lockText(anna()).substr(0, 10), f.dir.read(kLockA).substr(0, 10));
    EXPECT_EQ("Info 1", ws->Inform1.text());
    const std::vector<std::string> said = ws.messages();
    EXPECT_EQ(5, std::count(said.begin(), said.end(), std::string(kReadOnlyRefusal)));

    // Anna saves: the file shown follows.
    f.dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(32, 0.036f)}, "Rör"));
    ws->handleEvent([&] { ws->followHeldFile(); });
    EXPECT_EQ((std::vector<std::string>{"32"}), ws.column(0));
    EXPECT_TRUE(ws->readOnly());

    // Another file is edited as ever; Anna's lock stays hers.
    ws.pick("B");
    EXPECT_FALSE(ws->readOnly());
    EXPECT_EQ(std::string::npos, ws->Caption.find("skrivskyddad"));
    EXPECT_TRUE(ws->Spara.enabled);
    EXPECT_TRUE(f.heldHere(kLockB));
    EXPECT_TRUE(f.dir.exists(kLockA));
}

TEST(EditorLock, AvbrytLeavesTheFileShownAsItWas) {
    TwoPipeFiles f;
    Workspace& ws = *f;
    ws.pick("B");
    f.dir.write(kLockA, lockText(anna()));
    ws.fake.messages.answer(Answer::Cancel);
    ws.pick("A");
    EXPECT_EQ("B", ws->ComboBox1.text());
    EXPECT_EQ((std::vector<std::string>{"20"}), ws.column(0));
    EXPECT_FALSE(ws->readOnly());
    EXPECT_TRUE(f.heldHere(kLockB));
}

TEST(EditorLock, LeftLockGoesUnaskedOldOneElsewhereIsOfferedAndAHeldNameIsNotSaved) {
    TwoPipeFiles f;
    Workspace& ws = *f;
    f.dir.write(kLockA, lockText({"anna", thisComputer(), {0x7ffffff0, 0}, now()}));
    ws.pick("A");
    EXPECT_TRUE(ws.messages().empty());
    EXPECT_TRUE(f.heldHere(kLockA));

    f.dir.write(kLockB, lockText({"anna", "PC-12-ANNAN-DATOR", {4242, 1}, now() - 2 * 24 * 3600}));
    ws.pick("B");
    ASSERT_EQ(1u, ws.messages().size());
    EXPECT_EQ(0u, ws.messages()[0].find("B.rrm låstes av anna på PC-12-ANNAN-DATOR "));
    EXPECT_FALSE(ws->readOnly());
    EXPECT_TRUE(f.heldHere(kLockB));

    // Saved under a new name that another BELMORA holds: nothing is written.
    f.dir.write(".~belmora.C.rrm#", lockText(anna()));
    ws.typeName("C");
    ws.fake.messages.answer(Answer::No); // the rows shown are saved under the new name
    ws.save();
    EXPECT_FALSE(f.dir.exists("C.rrm"));
    EXPECT_NE(std::string::npos, ws.messages().back().find("C.rrm redigeras av anna på "));
    EXPECT_NE(std::string::npos, ws.messages().back().find("\rInget har sparats."));
    EXPECT_TRUE(f.heldHere(kLockB));
}

} // namespace
