// Catalogues that change behind the editor's back, entries that are no material files, and
// failures that must not cost the user the rows being edited.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include "workspace_fixture.h"

#include "materials/codec.h"

using namespace belmora;
using namespace belmora::testing;

namespace {

constexpr const char* kChangedByOthers = "har ändrats av någon annan";

// The pipe files A and B, A picked and its first dimension typed as 12.
struct Edited {
    TempDir dir;
    std::unique_ptr<Workspace> ws;
    Edited() {
        dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f), pipeRow(15, 0.0216f)}, "Rör"));
        dir.write("B.rrm", numberFile(pipeLayout(), {pipeRow(20, 0.0273f)}, "Rör"));
        ws = std::make_unique<Workspace>(dir);
        ws->click(KindId::Pipe);
        ws->pick("A");
        ws->type(0, 3, "12");
    }
    Workspace& operator*() { return *ws; }
};

// Another engineer saves A: with other rows, or with bytes of the same size and, afterwards,
// the old modification time (only the bytes themselves tell then).
void saveBehindTheEditor(const TempDir& dir, bool sameSizeAndTime) {
    const std::string path = dir.file("A.rrm");
    struct stat before {};
    ASSERT_EQ(0, ::stat(path.c_str(), &before));
    if (!sameSizeAndTime) {
        dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(30, 0.0350f)}, "Rör", "Kollegans"));
        return;
    }
    std::string bytes = dir.read("A.rrm");
    bytes[2] = static_cast<char>(bytes[2] + 1);
    dir.write("A.rrm", bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
}

// What the user does that replaces or deletes the file shown.
struct Action {
    const char* name;
    std::vector<Answer> answers; // the last one answers the question about the changed file
    std::function<void(Workspace&)> run;
};
std::vector<Action> actionsThatReplaceOrDelete() {
    return {
        {"Spara", {Answer::No}, [](Workspace& ws) { ws.save(); }},
        {"Radera", {Answer::Yes, Answer::No}, [](Workspace& ws) { ws->handleEvent([&] { ws->RaderaClick(); }); }},
        {"Avsluta", {Answer::Yes, Answer::No}, [](Workspace& ws) { EXPECT_FALSE(ws->FormClose()); }},
    };
}

} // namespace

TEST(SharedCatalogue, ChangedFileIsReplacedOrDeletedOnlyAfterAQuestion) {
    std::vector<Action> actions = actionsThatReplaceOrDelete();
    actions.push_back({"byte av sort", {Answer::Yes, Answer::No}, [](Workspace& ws) { ws.click(KindId::Radiator); }});
    actions.push_back({"val av fil", {Answer::Yes, Answer::No}, [](Workspace& ws) { ws.pick("B"); }});
    for (bool sameSizeAndTime : {false, true}) {
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(action.name) + (sameSizeAndTime ? ", same size and time" : ""));
            Edited e;
            Workspace& ws = *e;
            saveBehindTheEditor(e.dir, sameSizeAndTime);
            const std::string theirs = e.dir.read("A.rrm");
            for (Answer a : action.answers) ws.fake.messages.answer(a);
            action.run(ws);
            ASSERT_FALSE(ws.messages().empty());
            EXPECT_NE(std::string::npos, ws.messages().back().find(kChangedByOthers));
            EXPECT_EQ(MessageKind::Warning, ws.fake.messages.shown.back().kind);
            EXPECT_EQ(theirs, e.dir.read("A.rrm"));
            EXPECT_TRUE(ws->RoerButton.checked());
            EXPECT_EQ(12, ws->doc.numbers(0).dim);
            EXPECT_TRUE(ws->doc.unsavedChanges());
        }
    }
}

TEST(SharedCatalogue, YesReplacesAndTheEditorsOwnSavesAskNothing) {
    Edited e;
    Workspace& ws = *e;
    saveBehindTheEditor(e.dir, false);
    ws.fake.messages.answer(Answer::Yes);
    ws.save();
    EXPECT_EQ(12, readInt16(e.dir.read("A.rrm"), 2));
    const size_t asked = ws.messages().size();
    ws.type(0, 3, "13");
    ws.save();
    ws.type(0, 3, "14");
    EXPECT_TRUE(ws->FormClose());
    EXPECT_EQ(asked + 1, ws.messages().size()); // only "Skall ändringar i filen ... sparas?"
    EXPECT_EQ(14, readInt16(e.dir.read("A.rrm"), 2));
}

// A catalogue that someone only touched, or saved again with the same bytes, has not been
// changed by anyone: it is replaced without a question.
TEST(SharedCatalogue, ATouchedOrResavedCatalogueIsReplacedWithoutAQuestion) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> meanwhile;
    };
    const std::vector<Case> cases{
        {"touched",
         [](const TempDir& dir) {
             const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
             ASSERT_EQ(0, ::utimensat(AT_FDCWD, dir.file("A.rrm").c_str(), times, 0));
         }},
        {"saved again", [](const TempDir& dir) { writeFileAtomically(dir.file("A.rrm"), dir.read("A.rrm")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edited e;
        Workspace& ws = *e;
        c.meanwhile(e.dir);
        ws.save();
        EXPECT_TRUE(ws.messages().empty()) << ws.messages().back();
        EXPECT_EQ(12, readInt16(e.dir.read("A.rrm"), 2));
        EXPECT_FALSE(ws->doc.unsavedChanges());
    }
}

// A colleague's save that finishes while the editor is already past its first look (here while
// the user answers that question) is noticed right before the rename, and asked about again.
TEST(SharedCatalogue, ASaveFinishedWhileTheEditorWritesIsReplacedOnlyAfterTheQuestion) {
    struct Action {
        const char* name;
        std::function<void(Workspace&)> run;
    };
    const std::vector<Action> actions{
        {"Spara", [](Workspace& ws) { ws.save(); }},
        {"Avsluta", [](Workspace& ws) { ws->handleEvent([&] { ws->FormClose(); }); }},
    };
    for (const Action& action : actions) {
        for (Answer second : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(std::string(action.name) + (second == Answer::Yes ? ", Ja" : ", Nej"));
            Edited e;
            Workspace& ws = *e;
            saveBehindTheEditor(e.dir, false);
            const std::string theirs = numberFile(pipeLayout(), {pipeRow(40, 0.04f)}, "Rör", "Importerad");
            bool importedAgain = false;
            ws.fake.messages.whileShown = [&](const std::string& text) {
                if (text.find(kChangedByOthers) == std::string::npos || importedAgain) return;
                writeFileAtomically(e.dir.file("A.rrm"), theirs);
                importedAgain = true;
            };
            if (std::string(action.name) == "Avsluta") ws.fake.messages.answer(Answer::Yes); // sparas?
            ws.fake.messages.answer(Answer::Yes);
            ws.fake.messages.answer(second);
            action.run(ws);
            const std::vector<std::string> shown = ws.messages();
            const auto questions = std::count_if(shown.begin(), shown.end(), [](const std::string& m) {
                return m.find(kChangedByOthers) != std::string::npos;
            });
            ASSERT_EQ(2, questions);
            EXPECT_EQ(MessageKind::Warning, ws.fake.messages.shown.back().kind);
            if (second == Answer::No) {
                EXPECT_EQ(theirs, e.dir.read("A.rrm"));
                EXPECT_EQ(12, ws->doc.numbers(0).dim);
                EXPECT_TRUE(ws->doc.unsavedChanges());
            } else {
                EXPECT_EQ(12, readInt16(e.dir.read("A.rrm"), 2));
                EXPECT_FALSE(ws->doc.unsavedChanges());
            }
        }
    }
}

namespace {

// Another program keeps the catalogue mapped into its memory and writes into it there. Its
// first write into a page moves the file's times; a later one into the same page, still
// unwritten to the disk, moves nothing.
class MappedWriter {
public:
    explicit MappedWriter(const std::string& path) : fd_(::open(path.c_str(), O_RDWR)) {
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0) size_ = static_cast<size_t>(st.st_size);
        void* map = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        if (map != MAP_FAILED) bytes_ = static_cast<char*>(map);
    }
    ~MappedWriter() { finish(); }
    bool mapped() const { return bytes_ != nullptr; }
    void add(size_t offset, char by) { bytes_[offset] = static_cast<char>(bytes_[offset] + by); }
    void finish() {
        if (bytes_) {
            ::msync(bytes_, size_, MS_SYNC);
            ::munmap(bytes_, size_);
            bytes_ = nullptr;
        }
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    size_t size_ = 0;
    char* bytes_ = nullptr;
};

// True once the system vouches for the file as it is: its last change is past the clock's tick.
bool vouchedFor(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        FileStamp stamp;
        readWholeFile(path, &stamp);
        if (stamp.identityVouches) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

// The other program's second write through its mapping comes after the editor read the file:
// size, times and inode stay as they were, and still the file is not replaced or deleted
// without the question.
TEST(SharedCatalogue, AWriteThroughASharedMappingIsSeenBeforeTheFileIsReplacedOrDeleted) {
    const std::vector<Action> actions = actionsThatReplaceOrDelete();
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        TempDir dir;
        const std::string path = dir.file("A.rrm");
        dir.write("A.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f), pipeRow(15, 0.0216f)}, "Rör"));
        MappedWriter other(path);
        ASSERT_TRUE(other.mapped());
        other.add(2, 1); // the first dimension, 10, becomes 11
        if (!vouchedFor(path)) GTEST_SKIP() << "the temporary directory's file system is always read";
        Workspace ws(dir);
        ws.click(KindId::Pipe);
        ws.pick("A");
        ws.type(0, 3, "12");
        const FileIdentity read = identityOf(path);
        other.add(2, 5); // and then 16
        other.finish();
        ASSERT_EQ(read, identityOf(path)) << "the second write through the mapping moved the file's times";
        const std::string theirs = dir.read("A.rrm");
        for (Answer a : action.answers) ws.fake.messages.answer(a);
        action.run(ws);
        ASSERT_FALSE(ws.messages().empty());
        EXPECT_NE(std::string::npos, ws.messages().back().find(kChangedByOthers));
        EXPECT_EQ(theirs, dir.read("A.rrm"));
        EXPECT_TRUE(ws->doc.unsavedChanges());
    }
}

// A catalogue kept elsewhere behind a symbolic link is saved into that file, and the link
// stays; the next save knows the file as its own and asks nothing.
TEST(SharedCatalogue, ACatalogueBehindASymbolicLinkIsSavedWhereTheLinkPoints) {
    TempDir shared;
    shared.write("A.rrm", numberFile(pipeLayout(), {pipeRow(10, 0.0125f)}, "Rör"));
    TempDir dir;
    std::filesystem::create_symlink(shared.file("A.rrm"), dir.file("A.rrm"));
    Workspace ws(dir);
    ws.click(KindId::Pipe);
    ws.pick("A");
    for (int16_t dim : {12, 14}) {
        ws.type(0, 3, std::to_string(dim));
        ws.save();
        EXPECT_TRUE(ws.messages().empty()) << ws.messages().back();
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file("A.rrm")));
        EXPECT_EQ(dim, readInt16(shared.read("A.rrm"), 2));
    }
}

namespace {

// Notices a reader that opens a pipe and waits for a writer (it would wait for ever), and
// releases it with an end of file.
class BlockedReaderWatch {
public:
    explicit BlockedReaderWatch(std::string fifo) : fifo_(std::move(fifo)), thread_([this] { watch(); }) {}
    ~BlockedReaderWatch() {
        stop_ = true;
        thread_.join();
    }
    bool sawBlockedReader() const { return blocked_; }

private:
    void watch() {
        while (!stop_) {
            int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                blocked_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::string fifo_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> blocked_{false};
    std::thread thread_;
};

} // namespace

TEST(OddEntries, TheFileListSkipsWhatIsNoRegularFile) {
    TempDir dir;
    dir.write("R.trm", textFile(radiatorLayout(), {{"R1", "600"}}, "radiator"));
    ASSERT_EQ(0, ::mkfifo(dir.file("X.trm").c_str(), 0644));
    std::filesystem::create_directory(dir.file("D.trm"));
    std::filesystem::create_symlink("/dev/zero", dir.file("Z.trm"));
    BlockedReaderWatch watch(dir.file("X.trm"));
    Workspace ws(dir);
    ws.click(KindId::Radiator);
    EXPECT_EQ((std::vector<std::string>{"R"}), ws->ComboBox1.items());
    // Nor is such an entry replaced or deleted when its name is typed.
    ws.typeName("X");
    ws.save();
    EXPECT_NE(std::string::npos, ws.messages().back().find("ingen vanlig fil"));
    ws->handleEvent([&] { ws->RaderaClick(); });
    EXPECT_NE(std::string::npos, ws.messages().back().find("ingen vanlig fil"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("X.trm")));
    EXPECT_FALSE(watch.sawBlockedReader());
}

TEST(OddEntries, ACommandLineFileThatIsNoMaterialFileIsRefusedAndNothingChanges) {
    struct Entry {
        const char* name;
        std::function<void(const TempDir&, const std::string&)> make;
    };
    const std::vector<Entry> entries{
        {"X.trm", [](const TempDir& d, const std::string& n) { ASSERT_EQ(0, ::mkfifo(d.file(n).c_str(), 0644)); }},
        {"X.rrm", [](const TempDir& d, const std::string& n) { std::filesystem::create_directory(d.file(n)); }},
        {"X.lab", [](const TempDir& d, const std::string& n) { std::filesystem::create_symlink("/dev/zero", d.file(n)); }},
        {"X.wrm", [](const TempDir& d, const std::string& n) { std::filesystem::resize_file(d.file(n), (1ull << 30) + 1); }},
        {"X.rvm", [](const TempDir& d, const std::string& n) { ASSERT_EQ(0, ::mkfifo(d.file(n).c_str(), 0644)); }},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        TempDir dir;
        if (std::string(entry.name) == "X.wrm") dir.write(entry.name, "");
        entry.make(dir, entry.name);
        std::optional<BlockedReaderWatch> watch;
        if (std::filesystem::is_fifo(dir.file(entry.name))) watch.emplace(dir.file(entry.name));
        Workspace ws(dir, ',', {dir.file(entry.name)});
        ASSERT_FALSE(ws.messages().empty());
        EXPECT_NE(std::string::npos, ws.messages().back().find(dir.file(entry.name)));
        EXPECT_EQ(MessageKind::Error, ws.fake.messages.shown.back().kind);
        EXPECT_FALSE(ws->selectedKind().has_value());
        EXPECT_EQ("", ws->ComboBox1.text());
        EXPECT_EQ("", ws->doc.currentPath);
        EXPECT_FALSE(watch && watch->sawBlockedReader());
    }
}

TEST(EventBoundary, AnyFailureBecomesAMessageAndTheEditsStay) {
    Edited e;
    Workspace& ws = *e;
    const std::vector<std::pair<std::function<void()>, std::string>> failures{
        {[] { throw std::bad_alloc(); }, "Minnet räckte inte till"},
        {[] { throw std::length_error("vector"); }, "vector"},
    };
    for (const auto& [fail, said] : failures) {
        ws->handleEvent(fail);
        EXPECT_NE(std::string::npos, ws.messages().back().find(said));
        EXPECT_EQ(MessageKind::Error, ws.fake.messages.shown.back().kind);
    }
    EXPECT_EQ(12, ws->doc.numbers(0).dim);
    EXPECT_TRUE(ws->doc.unsavedChanges());
}
