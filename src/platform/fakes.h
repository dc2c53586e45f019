#pragma once
// Scripted stand-ins for the desktop, for tests and for running the logic without a display.
// Every message shown and every beep is recorded in order; answers come from a queue.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ports.h"

namespace belmora {

struct ShownMessage {
    MessageKind kind;
    MessageButtons buttons;
    std::string text;
};

class ScriptedMessages : public MessageBoxes {
public:
    std::vector<ShownMessage> shown;
    std::deque<Answer> answers; // taken in order; Ok / Yes by default when empty
    // What the rest of the world does while a message waits for its answer.
    std::function<void(const std::string& text)> whileShown;

    Answer show(MessageKind kind, MessageButtons buttons, const std::string& text) override;
    void answer(Answer a) { answers.push_back(a); }
    std::vector<std::string> texts() const;
};

class CountingSound : public Sound {
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

class RecordingShell : public Shell {
public:
    std::vector<std::string> opened;
    bool failLaunch = false;
    void openDocument(const std::string& path) override;
};

// Text widths of a fixed-pitch font: 7 pixels a character; a scroll bar of 17 pixels.
class FixedMetrics : public ScreenMetrics {
public:
    int charWidth = 7;
    int scrollBarWidth = 17;
    int editBoxMargins = 6; // the frame and the room around the text, both sides
    int gridTextWidth(const std::string& text) override;
    bool editBoxShowsWhole(const std::string& text, int boxWidth) override {
        return gridTextWidth(text) <= boxWidth - editBoxMargins;
    }
    int verticalScrollBarWidth() override { return scrollBarWidth; }
};

class FixedLocale : public LocaleInfo {
public:
    char separator = ',';
    explicit FixedLocale(char sep = ',') : separator(sep) {}
    char decimalSeparator() override { return separator; }
};

// A printer that records every operation, one line each, for comparison in tests.
class RecordingPrinter : public Printer {
public:
    PrinterCaps caps{4800, 203, 6600, 279};
    bool installed = true;
    bool failBegin = false;
    bool failNewPage = false;
    int reportedPointSize = 0; // the font size the canvas reports; 0: the size last set
    int charWidth = 50;
    std::vector<std::string> ops;
    int pages = 0;
    bool jobOpen = false;

    PrinterCaps capabilities() override;
    void beginJob(const std::string& title) override;
    void newPage() override;
    void endJob() override;
    void abortJob() override;
    void setFont(const std::string& family, int pointSize) override;
    int fontPointSize() override { return reportedPointSize ? reportedPointSize : pointSize_; }
    void textOut(int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) override;

private:
    int pointSize_ = 10;
};

// PDF files recorded by their paths; every job is drawn on one recording printer.
class RecordingPdfFiles : public PdfFiles {
public:
    std::vector<std::string> paths;
    RecordingPrinter printer;
    Printer& printerFor(const std::string& path) override {
        paths.push_back(path);
        return printer;
    }
};

// Records the long work begun, and whether any is still under way.
class RecordingWork : public WorkIndicator {
public:
    std::vector<std::string> begun;
    int open = 0;
    int progressReports = 0;
    void begin(const std::string& what) override {
        begun.push_back(what);
        ++open;
    }
    void progress(double) override { ++progressReports; }
    void end() override { --open; }
};

// All fakes together, ready to hand to the logic as a Platform.
struct FakePlatform {
    ScriptedMessages messages;
    CountingSound sound;
    RecordingShell shell;
    FixedMetrics metrics;
    FixedLocale locale;
    RecordingPrinter printer;
    RecordingPdfFiles pdfFiles;
    RecordingWork work;

    explicit FakePlatform(char decimalSeparator = ',') : locale(decimalSeparator) {}
    Platform platform() { return Platform{messages, sound, shell, metrics, locale, printer, pdfFiles, work}; }
};

} // namespace belmora
