/*
 * Gives each test a fresh directory under the system temporary directory, and a main-window logic
 * started on it with fake desktop ports. TempDir creates the directory when constructed and
 * removes it, with everything in it, when destroyed; tests write and read raw bytes in it by bare
 * file names. numberFile encodes rows into the bytes of a number file that a test can write into
 * such a directory. Workspace builds the fake platform, gives it the scripted answers, constructs
 * the window logic over the directory and activates it. Each user-action helper then goes through
 * the window's handleEvent, so tests drive it as the editor would.
 */
#pragma once
// A main window's logic on a temporary program directory, with scripted desktop ports.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../number_rows.h"
#include "../text_files.h"
#include "materials/files.h"
#include "materials/records.h"
#include "platform/fakes.h"
#include "workspace/materialdata.h"

namespace belmora::testing {

class TempDir {
public:
    TempDir() {
        // The process id and a per-process counter make every name distinct, so two TempDirs in
        // one run, or in test processes running side by side, never share a directory.
        path_ = std::filesystem::temp_directory_path() /
                ("belmora-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    // The trailing slash lets file() append a bare name, and the Workspace receives the directory
    // in this same form.
    std::string path() const { return path_.string() + "/"; }
    std::string file(const std::string& name) const { return path() + name; }
    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode writes the bytes as given, so "\r\n" line ends and byte-order marks reach
        // the file unchanged; the temporary stream is flushed and closed at the end of the
        // statement.
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const { return readWholeFile(file(name)); }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

private:
    std::filesystem::path path_;
    // A single counter serves every TempDir in the process; inline lets the header define it
    // without a separate definition.
    static inline int counter_ = 0;
};

inline std::string numberFile(const RecordLayout& layout, const std::vector<NumberRow>& rows,
                              const std::string& kindName, const std::string& info1 = "Info 1",
                              const std::string& info2 = "Info 2", float drivKvs = 0) {
    // The content points into the caller's vector, which stays alive because encoding happens
    // within this call.
    NumberFileContent c{info1, info2, drivKvs, kindName, rows.data(), static_cast<int>(rows.size())};
    return encodeNumberFile(layout, c);
}

// The logic of the main window, started and activated as the editor does.
struct Workspace {
    FakePlatform fake;
    std::unique_ptr<TMaterialdata> w;

    // `answers`: the user's answers to the questions of the start.
    explicit Workspace(const TempDir& dir, char decimalSeparator = ',', std::vector<std::string> args = {},
                       std::deque<Answer> answers = {})
        : fake(decimalSeparator) {
        // The answers are queued before the window is constructed, because they answer questions
        // asked at start.
        fake.messages.answers = std::move(answers);
        w = std::make_unique<TMaterialdata>(fake.platform(), dir.path(), std::move(args));
        w->StringGrid1.height = 172;
        // Activation goes through the same handler boundary as the user events below.
        w->handleEvent([&] { w->FormActivate(); });
    }
    TMaterialdata* operator->() { return w.get(); }

    // User events, each through the handler boundary as the window forwards them.
    void click(KindId kind) { w->handleEvent([&] { w->button(kind).check(); }); }
    void pick(const std::string& name) { w->handleEvent([&] { w->ComboBox1.pick(name); }); }
    // Focus comes before typing, so the combo box sees the name typed as it would from the user.
    void typeName(const std::string& name) {
        w->handleEvent([&] {
            w->ComboBox1.focusIn();
            w->ComboBox1.type(name);
        });
    }
    void type(int col, int row, const std::string& text) {
        w->handleEvent([&] { w->StringGrid1.editCell(col, row, text); });
    }
    void select(int col, int row) { w->handleEvent([&] { w->StringGrid1.selectCell(col, row); }); }
    void save() { w->handleEvent([&] { w->SparaClick(); }); }
    std::vector<std::string> messages() const { return fake.messages.texts(); }
    std::string cell(int col, int row) const { return std::string(w->StringGrid1.cell(col, row)); }
    std::vector<std::string> column(int col) const {
        // Only rows after the fixed header rows are collected: with 3 fixed rows and a row count
        // of 4, the result holds one entry.
        std::vector<std::string> out;
        for (int r = w->StringGrid1.fixedRows(); r < w->StringGrid1.rowCount(); ++r)
            out.emplace_back(w->StringGrid1.cell(col, r));
        return out;
    }
};

} // namespace belmora::testing
