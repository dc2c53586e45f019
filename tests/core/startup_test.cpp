/*
 * Tests what the editor does at start-up and before it. The host executables present in the
 * program directory decide the title, which kind buttons show and which kind is preselected. The
 * tests also cover decimal mode from the locale character, files given on the command line, and
 * the message for a program directory the user may not write. Finally come button enabling,
 * opening the manual, the choice and seeding of the program directory, and options that print text
 * instead of starting. Workspace takes the directory, decimal character, command-line arguments
 * and queued answers in that order.
 */
#include "workspace_fixture.h"

#include <algorithm>

#include "app/program_directory.h"
#include "app/start_options.h"
#include "platform/errors.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

// One start-up setting: the host executables present, and the title, preselected kind and visible
// buttons expected from them.
struct HostCase {
    std::vector<std::string> executables;
    std::string title;
    std::optional<KindId> selected;
    std::vector<KindId> shown;
};

const std::string kHead = "BELMORA 2.09       Materialdataprogram för ";
// Every kind, shown when no single host decides.
const std::vector<KindId> kNine{KindId::Stryp, KindId::Styr,     KindId::FastKv,   KindId::Diff,     KindId::Avst,
                                KindId::Pipe,  KindId::TapWater, KindId::Radiator, KindId::Absorbent};

} // namespace

TEST(Startup, HostModeDecidesKindsButtonsAndTitle) {
    // A lone host shows its own kinds, and HOSKELD beside DUNKALP narrows to tap water. Other
    // pairs, or no executable, show all nine kinds with nothing selected. Upper-case names are
    // recognised too.
    const std::vector<HostCase> cases{
        {{"Dunkalp.exe"}, kHead + "DUNKALP 2.xx", KindId::Stryp,
         {KindId::Stryp, KindId::Styr, KindId::FastKv, KindId::Diff, KindId::Avst, KindId::Pipe}},
        {{"Quersolt.exe"}, kHead + "QUERSOLT 1.xx", KindId::Radiator, {KindId::Radiator}},
        {{"PEMBRIK.EXE"}, kHead + "PEMBRIK 1.xx", KindId::Absorbent, {KindId::Absorbent}},
        {{"Dunkalp.exe", "Hoskeld.exe"}, kHead + "HOSKELD 1.xx", KindId::TapWater, {KindId::TapWater}},
        {{"Dunkalp.exe", "Quersolt.exe"}, kHead + "DUNKALP 2.xx och QUERSOLT 1.xx", std::nullopt, kNine},
        {{"Dunkalp.exe", "Pembrik.exe"}, "BELMORA Materialdataprogram för DUNKALP", std::nullopt, kNine},
        {{}, kHead + "DUNKALP 2.xx, QUERSOLT 1.xx och PEMBRIK 1.xx", std::nullopt, kNine},
    };
    for (const HostCase& c : cases) {
        TempDir dir;
        // Empty files suffice, since only their presence is checked.
        for (const auto& exe : c.executables) dir.write(exe, "");
        Workspace ws(dir);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.title, ws->Caption);
        EXPECT_EQ(c.selected, ws->selectedKind());
        for (const KindDescription& k : kindTable()) {
            bool shown = std::find(c.shown.begin(), c.shown.end(), k.id) != c.shown.end();
            EXPECT_EQ(shown, ws->button(k.id).visible) << k.caption;
        }
        if (c.shown.size() == 1) {
            // A lone button is expected at left 8, top 16.
            EXPECT_EQ(8, ws->button(c.shown[0]).left);
            EXPECT_EQ(16, ws->button(c.shown[0]).top);
        }
        // The input help button shows only when Radiator is preselected.
        EXPECT_EQ(c.selected == KindId::Radiator, ws->InmatnHlpButton.visible);
    }
}

TEST(Startup, DecimalModeFollowsTheLocale) {
    TempDir dir;
    EXPECT_EQ(DecimalMode::Comma, Workspace(dir, ',')->state.decimalMode);
    EXPECT_EQ(DecimalMode::Point, Workspace(dir, '.')->state.decimalMode);
}

TEST(Startup, CommandLineValveFileSelectsItsKindFromTheRecord) {
    TempDir dir, elsewhere;
    NumberRow r;
    r.dim = 15;
    r.v[kInvDiam] = 0.015f;
    elsewhere.write("V1.RVM", numberFile(valveLayout(), {r}, "Diff"));
    dir.write("V1.rvm", numberFile(valveLayout(), {r, r}, "Diff"));
    // Two Yes answers are queued, one to copy the outside file and one to replace the two-row
    // namesake. The copy's one row is then read.
    Workspace ws(dir, ',', {elsewhere.file("V1.RVM")}, {Answer::Yes, Answer::Yes});
    EXPECT_TRUE(ws->DiffTrycksButton.checked());
    EXPECT_EQ("V1", ws->ComboBox1.text());
    EXPECT_EQ(1, ws->doc.rowCount()); // the copy in the program directory was read
    // Only the first activation opens it: coming back from another window keeps the edits.
    ws.type(0, 3, "20");
    // A later activation keeps the typed 20 instead of reopening the file.
    ws->FormActivate();
    EXPECT_EQ(20, ws->doc.numbers(0).dim);
}

// A catalogue double-clicked outside the program directory is opened there, where the design
// programs read it, as a copy the user agreed to; a namesake there (in any case) is replaced
// only after a question of its own.
TEST(Startup, CommandLineFileOutsideIsCopiedIntoTheProgramDirectoryWhenTheUserAgrees) {
    const std::string outside = numberFile(pipeLayout(), {pipeRow(10, 0.0125f), pipeRow(15, 0.016f)}, "Rör");
    const std::string namesake = numberFile(pipeLayout(), {pipeRow(20, 0.02f)}, "Rör");
    const struct {
        const char* what;
        std::deque<Answer> answers;
        bool namesakeThere;
        bool opened;
        size_t questions;
    } cases[] = {
        {"yes copies and opens", {Answer::Yes}, false, true, 1},
        {"no opens nothing", {Answer::No}, false, false, 1},
        {"cancel opens nothing", {Answer::Cancel}, false, false, 1},
        {"yes twice replaces the namesake", {Answer::Yes, Answer::Yes}, true, true, 2},
        {"no keeps the namesake", {Answer::Yes, Answer::No}, true, false, 2},
        {"cancel asks nothing of the namesake", {Answer::Cancel}, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, elsewhere;
        elsewhere.write("Stal.rrm", outside);
        if (c.namesakeThere) dir.write("STAL.RRM", namesake);
        Workspace ws(dir, ',', {elsewhere.file("Stal.rrm")}, c.answers);
        // The namesake's own name where the system tells cases apart, the given one where not.
        const std::string there = ws->directory().fileFor("Stal", ".rrm");
        const auto& shown = ws.fake.messages.shown;
        ASSERT_EQ(c.questions, shown.size());
        EXPECT_EQ(MessageButtons::YesNoCancel, shown[0].buttons);
        // Both paths as the system writes them.
        EXPECT_EQ("Filen\r" + shownPath(elsewhere.file("Stal.rrm")) +
                      "\rligger utanför programmets bibliotek. Konstruktionsprogrammen läser bara filer där.\r"
                      "Skall filen kopieras till\r" +
                      shownPath(there) + "\roch öppnas där?",
                  shown[0].text);
        if (c.questions == 2) {
            EXPECT_EQ(MessageButtons::YesNoDefaultNo, shown[1].buttons);
            EXPECT_EQ("Filen\r" + shownPath(there) +
                          "\rfinns redan i programmets bibliotek. Skall den ersättas med den kopierade filen?",
                      shown[1].text);
        }
        // One file of the name in the program directory, under the name it had there (and the
        // lock of the file opened beside it).
        const auto catalogues = std::count_if(std::filesystem::directory_iterator(dir.path()), {}, [](const auto& entry) {
            return entry.path().filename().string().rfind(".~belmora.", 0) != 0;
        });
        EXPECT_EQ(c.namesakeThere || c.opened ? 1 : 0, catalogues);
        if (c.opened || c.namesakeThere) {
            EXPECT_EQ(c.opened ? outside : namesake, readWholeFile(there));
        }
        EXPECT_EQ(outside, elsewhere.read("Stal.rrm"));
        EXPECT_EQ(c.opened, ws->RoerButton.checked());
        EXPECT_EQ(c.opened ? "Stal" : "", ws->ComboBox1.text());
        // Opening the copied file gives its 2 rows.
        EXPECT_EQ(c.opened ? 2 : 1, ws->doc.rowCount()); // 1: the empty row of no file
    }
}

// Where the user may not write the program directory (a program folder without administrator
// rights), the start says so once, with what to do; the files are still read.
TEST(Startup, AProgramDirectoryTheUserMayNotWriteIsNamedAtStart) {
    TempDir dir;
    dir.write("stal.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f)}, "Rör"));
    namespace fs = std::filesystem;
    // Every write bit is removed from the directory.
    fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    struct Writable {
        const TempDir& dir;
        // Restores the bits on scope exit, also after a skip or failed ASSERT, so the temporary
        // directory can be cleaned up.
        ~Writable() { fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add); }
    } restored{dir};
    if (canCreateFilesIn(dir.path())) GTEST_SKIP() << "this user writes even where no permission bit allows it (root)";
    Workspace ws(dir, ',', {dir.file("stal.rrm")});
    // The start shows exactly one information message.
    ASSERT_EQ(1u, ws.fake.messages.shown.size());
    EXPECT_EQ(MessageKind::Information, ws.fake.messages.shown[0].kind);
    EXPECT_EQ("Du får inte skriva i programmets bibliotek\r" + shownPath(dir.path()) +
                  "\rMaterialfilerna kan läsas men inte sparas där.\rInstallera BELMORA i en mapp där du får skriva, "
                  "eller be IT om skrivrätt till mappen.",
              ws.messages()[0]);
    EXPECT_EQ(1, ws->doc.rowCount());
    ws->FormActivate();
    // Activation does not repeat the message.
    EXPECT_EQ(1u, ws.messages().size());
}

TEST(Startup, CommandLineFilesOfOtherExtensionsOpenNothing) {
    for (std::string arg : {"x.lm3", "x.lm4", "x.txt"}) {
        TempDir dir;
        // The named files do not exist. Other extensions open nothing and say nothing.
        Workspace ws(dir, ',', {dir.file(arg)});
        EXPECT_FALSE(ws->selectedKind().has_value()) << arg;
        EXPECT_TRUE(ws.messages().empty()) << arg;
    }
}

TEST(Startup, CommandLinePipeFileInHeatModeSelectsTheHiddenPipeKind) {
    TempDir dir;
    dir.write("Quersolt.exe", "");
    dir.write("stal.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f)}, "Rör"));
    // With only Quersolt present, the pipe button is hidden. The argument's name and upper-case
    // extension still select Pipe and read stal.rrm from the program directory.
    Workspace ws(dir, ',', {"/anywhere/stal.RRM"});
    EXPECT_TRUE(ws->RoerButton.checked());
    EXPECT_FALSE(ws->RoerButton.visible);
    EXPECT_FALSE(ws->RadiatorButton.checked());
    // The inner diameter 0.0125 is shown as " 12.5" in column 1 of the first row of data.
    EXPECT_EQ(" 12.5", ws.cell(1, 3));
}

TEST(Startup, CommandLineValveFileOfUnknownKindIsRefused) {
    TempDir dir;
    dir.write("odd.rvm", numberFile(valveLayout(), {NumberRow{}}, "Okänd"));
    Workspace ws(dir, ',', {dir.file("odd.rvm")});
    EXPECT_FALSE(ws->selectedKind().has_value());
    ASSERT_EQ(1u, ws.messages().size());
    EXPECT_NE(std::string::npos, ws.messages()[0].find("hör inte till någon ventilsort"));
}

TEST(Startup, ButtonStatesFollowTheNameAndTheSavedFileFlag) {
    TempDir dir;
    Workspace ws(dir);
    // savedFile set with no name typed: only Radera is expected enabled.
    ws->doc.savedFile = true;
    ws->KnappEnabled();
    EXPECT_TRUE(ws->Radera.enabled);
    for (Control* c : {&ws->Spara, &ws->Utskrift, &ws->TaBort, &ws->LaegTill}) EXPECT_FALSE(c->enabled);
}

TEST(Startup, ManualIsOpenedOrMissed) {
    TempDir dir;
    Workspace ws(dir);
    // With no manual present, the click beeps once and says so.
    ws->SpeedButton2Click();
    EXPECT_EQ(std::vector<std::string>{"Hittar ej manual"}, ws.messages());
    EXPECT_EQ(1, ws.fake.sound.beeps);
    std::filesystem::create_directory(dir.file("Manualer"));
    dir.write("Manualer/Belmora2.pdf", "%PDF");
    ws->SpeedButton2Click();
    EXPECT_EQ(dir.file("Manualer/Belmora2.pdf"), ws->ManualFil);
    EXPECT_EQ(std::vector<std::string>{ws->ManualFil}, ws.fake.shell.opened);
    // The fake shell's failing launch gives a message of its own naming the file.
    ws.fake.shell.failLaunch = true;
    ws->SpeedButton2Click();
    EXPECT_EQ("Manualen\r" + ws->ManualFil + "\rkunde inte öppnas. Programmet för filen kunde inte startas.",
              ws.messages().back());
}

// Where an editor started with each set of places keeps its catalogues.
TEST(Startup, ProgramDirectoryIsTheChosenOneThenTheUsersForAnInstalledEditorThenItsOwn) {
    TempDir root;
    std::filesystem::create_directories(root.file("share/belmora/exempel"));
    const std::string installed = root.file("share/belmora/exempel");
    const std::string user = root.file("home/belmora/program");
    struct Case {
        std::string chosen, samples, expected;
    };
    // A chosen directory wins. Without one, the user's directory is used when the installed
    // samples exist. Otherwise the editor's own bin directory is used.
    for (const Case& c : {Case{"/srv/vvs", installed, "/srv/vvs"}, Case{"", installed, user},
                          Case{"", root.file("no/samples/here"), root.file("bin")}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, chooseProgramDirectory({c.chosen, root.file("bin"), c.samples, user}));
        // The user's directory is created only when it is chosen; it is removed so the next case
        // starts without it.
        EXPECT_EQ(c.expected == user, std::filesystem::exists(user));
        std::filesystem::remove_all(user);
    }
}

TEST(Startup, UsersProgramDirectoryIsSeededOnceAndLinksTheManual) {
#ifdef _WIN32
    GTEST_SKIP() << "an editor on Windows keeps its catalogues in the directory it lies in and seeds none";
#endif
    TempDir samples;
    samples.write("Stalror.rrm", "sample pipes");
    samples.write("Panel.trm", "sample radiators");
    std::filesystem::create_directory(samples.file("Manualer"));
    samples.write("Manualer/Belmora2.pdf", "%PDF");
    TempDir home;
    const std::string dir = home.file("program");

    // Seeding copies the samples and links Manualer rather than copying it.
    seedProgramDirectory(dir, samples.path());
    EXPECT_EQ("sample pipes", home.read("program/Stalror.rrm"));
    EXPECT_TRUE(std::filesystem::is_symlink(home.file("program/Manualer")));
    EXPECT_EQ("%PDF", home.read("program/Manualer/Belmora2.pdf"));

    // The user's edits and deletions stay; only a missing manual link comes back.
    home.write("program/Stalror.rrm", "edited pipes");
    std::filesystem::remove(home.file("program/Panel.trm"));
    std::filesystem::remove(home.file("program/Manualer"));
    seedProgramDirectory(dir, samples.path());
    EXPECT_EQ("edited pipes", home.read("program/Stalror.rrm"));
    EXPECT_FALSE(home.exists("program/Panel.trm"));
    EXPECT_EQ("%PDF", home.read("program/Manualer/Belmora2.pdf"));

    // A target path under a regular file cannot be made, so seeding throws IoError.
    EXPECT_THROW(seedProgramDirectory(home.file("program/Stalror.rrm/x"), samples.path()), IoError);
}

TEST(Startup, HelpVersionAndUnknownOptionsArePrintedInsteadOfStartingTheEditor) {
    using Args = std::vector<std::string>;
    struct Case {
        Args args;
        std::string starts; // the printed text's beginning; "" when the editor starts
        int status;
    };
    // "--help" anywhere prints the help, while unknown flags exit with status 2. "-" alone, and
    // "--" before a name starting with "-", start the editor.
    const std::vector<Case> cases = {
        {{"--version"}, "BELMORA 2.09\n", 0},
        {{"--help"}, "belmora - BELMORA", 0},
        {{"-h"}, "belmora - BELMORA", 0},
        {{"Stalror.rrm", "--help"}, "belmora - BELMORA", 0},
        {{"-version"}, "belmora: okänd flagga -version\n\nbelmora - BELMORA", 2},
        {{"--nosuch", "Stalror.rrm"}, "belmora: okänd flagga --nosuch\n", 2},
        {{}, "", 0},
        {{"Stalror.rrm"}, "", 0},
        {{"-"}, "", 0},
        {{"--", "-Stalror.rrm"}, "", 0},
    };
    for (const Case& c : cases) {
        const auto info = startInformation(c.args);
        const std::string shown = c.args.empty() ? "" : c.args.front();
        if (c.starts.empty()) {
            EXPECT_EQ(std::nullopt, info) << shown;
            continue;
        }
        ASSERT_TRUE(info) << shown;
        // rfind from position 0 returns 0 only when the text starts with the expected prefix.
        EXPECT_EQ(0u, info->text.rfind(c.starts, 0)) << shown << ": " << info->text;
        EXPECT_EQ(c.status, info->exitStatus) << shown;
        // Successful help output must include the usage line; the version output is exempt.
        if (c.status == 0 && c.starts != "BELMORA 2.09\n") {
            EXPECT_NE(std::string::npos, info->text.find("Användning:\n  belmora [--] [FIL]")) << shown;
        }
    }
}
