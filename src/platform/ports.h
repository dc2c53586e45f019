#pragma once
// The services of the desktop that the logic uses. The editor implements them with Qt
// (gui/), the tests with scripted fakes (platform/fakes.h).
#include <string>

namespace belmora {

enum class MessageKind { Confirmation, Warning, Error, Information, Plain };
// YesNo: Yes is the default button, Escape answers No. YesNoCancel: a question that can be taken
// back; Yes is the default, Escape and the box's close button answer Cancel. YesNoDefaultNo: a
// question whose Yes destroys something; No is the default, so that Return alone never destroys.
// YesCancel: an offer that can only be taken or declined; Yes is the default, Escape answers Cancel.
enum class MessageButtons { Ok, YesNo, YesNoCancel, YesNoDefaultNo, YesCancel };
enum class Answer { Ok, Yes, No, Cancel };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a modal message box; "\r" in the text is a line break.
    virtual Answer show(MessageKind kind, MessageButtons buttons, const std::string& text) = 0;
};

class Sound {
public:
    virtual ~Sound() = default;
    virtual void beep() = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens the file with the viewer associated with its type, without waiting.
    // Throws BelmoraError when the launch fails.
    virtual void openDocument(const std::string& path) = 0;
};

class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;
    // Width in pixels of a text in the font of the grids whose columns the logic sizes: the
    // main window's editing grid, or the grids of a tool window, each with its own metrics.
    virtual int gridTextWidth(const std::string& text) = 0;
    // Whether an edit box of the main window, `boxWidth` pixels wide, shows `text` whole, from
    // its first character to its last.
    virtual bool editBoxShowsWhole(const std::string& text, int boxWidth) = 0;
    virtual int verticalScrollBarWidth() = 0;
};

class LocaleInfo {
public:
    virtual ~LocaleInfo() = default;
    virtual char decimalSeparator() = 0;
};

struct PrinterCaps {
    int horizontalResolution = 0; // printable width in pixels
    int widthMm = 0;              // printable width in millimetres
    int verticalResolution = 0;   // printable height in pixels
    int heightMm = 0;             // printable height in millimetres
};

// The default printer: one job at a time, drawn text by text at pixel positions.
// Failures throw BelmoraError: NoPrinterError when no printer is installed, the plain kind
// for a printer that cannot be used or refuses the job.
class Printer {
public:
    virtual ~Printer() = default;
    virtual PrinterCaps capabilities() = 0;
    virtual void beginJob(const std::string& title) = 0;
    virtual void newPage() = 0;
    virtual void endJob() = 0;
    virtual void abortJob() = 0;
    virtual void setFont(const std::string& family, int pointSize) = 0;
    virtual int fontPointSize() = 0;
    // Text with its top-left corner at (x, y), in device pixels.
    virtual void textOut(int x, int y, const std::string& text) = 0;
    virtual int textWidth(const std::string& text) = 0;
};

// Listings written to PDF files instead of paper.
class PdfFiles {
public:
    virtual ~PdfFiles() = default;
    // A printer whose next job becomes the PDF file at `path`, its page laid out as the
    // listings' paper; valid until the next call.
    virtual Printer& printerFor(const std::string& path) = 0;
};

// Long work on the windows' one thread (see long_work.h): the desktop shows at once that the
// program works, and when the work goes on, how far it has come, with the windows repainted.
class WorkIndicator {
public:
    virtual ~WorkIndicator() = default;
    // `what` says it in Swedish: "Räknar om katalogen".
    virtual void begin(const std::string& what) = 0;
    // The part done, from 0 to 1; below 0 when it cannot be told.
    virtual void progress(double fraction) = 0;
    virtual void end() = 0;
};

// Everything the logic needs from the desktop, handed to it at construction.
struct Platform {
    MessageBoxes& messages;
    Sound& sound;
    Shell& shell;
    ScreenMetrics& metrics;
    LocaleInfo& locale;
    Printer& printer;
    PdfFiles& pdfFiles;
    WorkIndicator& work;
};

} // namespace belmora
