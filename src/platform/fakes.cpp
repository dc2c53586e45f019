/*
 * Implements the fakes' behaviour. Messages are logged, then answered from the queue or by
 * default. The shell and printer log their calls as text lines, or throw when their failure flags
 * are set. Widths are a fixed width per character.
 */
#include "platform/fakes.h"

#include "platform/errors.h"
#include "platform/text.h"

namespace belmora {

Answer ScriptedMessages::show(MessageKind kind, MessageButtons buttons, const std::string& text) {
    shown.push_back({kind, buttons, text});
    // whileShown runs after the message is logged and before an answer is taken, so answers it
    // queues are used for this very message.
    if (whileShown) whileShown(text);
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // With an empty queue, an Ok-only box answers Ok and any other button set answers Yes.
    return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Yes;
}

std::vector<std::string> ScriptedMessages::texts() const {
    std::vector<std::string> out;
    for (const auto& m : shown) out.push_back(m.text);
    return out;
}

void RecordingShell::openDocument(const std::string& path) {
    if (failLaunch) throw BelmoraError("Programmet för filen kunde inte startas.");
    opened.push_back(path);
}

int FixedMetrics::gridTextWidth(const std::string& text) {
    return charWidth * utf8Length(text);
}

PrinterCaps RecordingPrinter::capabilities() {
    if (!installed) throw NoPrinterError("Det finns ingen skrivare installerad.");
    return caps;
}

void RecordingPrinter::beginJob(const std::string& title) {
    if (!installed) throw NoPrinterError("Det finns ingen skrivare installerad.");
    if (failBegin) throw BelmoraError("Skrivaren kunde inte starta utskriften.");
    ops.push_back("begin " + title);
    jobOpen = true;
    // A job starts on page 1, so the first newPage logs page 2.
    pages = 1;
    ops.push_back("page 1");
}

void RecordingPrinter::newPage() {
    if (failNewPage) throw BelmoraError("Skrivaren kunde inte börja på en ny sida.");
    ++pages;
    ops.push_back("page " + std::to_string(pages));
}

void RecordingPrinter::endJob() {
    ops.push_back("end");
    jobOpen = false;
}

void RecordingPrinter::abortJob() {
    ops.push_back("abort");
    jobOpen = false;
}

void RecordingPrinter::setFont(const std::string& family, int pointSize) {
    pointSize_ = pointSize;
    ops.push_back("font " + family + " " + std::to_string(pointSize));
}

void RecordingPrinter::textOut(int x, int y, const std::string& text) {
    ops.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " \"" + text + "\"");
}

int RecordingPrinter::textWidth(const std::string& text) {
    return charWidth * utf8Length(text);
}

} // namespace belmora
