#pragma once
// The frame shared by all printed listings: millimetres turned into printer pixels, the
// font and line step, the title block, and a print job that is never left open.
#include <functional>
#include <optional>
#include <string>

#include "materials/records.h"
#include "platform/ports.h"

namespace belmora {

inline constexpr int kNameColumnMm = 17;
inline constexpr int kPageNumberColumnMm = 180;

// The saved file of a listing, read whole. A file that is missing, unreadable or holds no
// whole record gives the message "Filen … finns ej!" and no content.
std::optional<std::string> readListingFile(MessageBoxes& messages, const std::string& path,
                                           const std::string& baseName, const RecordLayout& layout);

// The printer's device capabilities; throws BelmoraError when they describe no page.
PrinterCaps pageOf(Printer& printer);

// Pixels per millimetre across the page, k = horizontal pixels / printable width in mm, kept
// in single precision so that positions round as they always have; k serves vertically too.
class PageScale {
public:
    explicit PageScale(const PrinterCaps& caps);
    int px(int mm) const;
    // The line step for a font of `points` points: 0.4 mm a point.
    int lineStep(int points) const;

private:
    float k_;
};

// One print job with its current line y. Begun at construction (font "Arial", 12 points);
// finish() ends it, and a job left unfinished (an exception on the way) is aborted.
class ListingJob {
public:
    ListingJob(Printer& printer, const PrinterCaps& caps, const std::string& title);
    ~ListingJob();
    ListingJob(const ListingJob&) = delete;
    ListingJob& operator=(const ListingJob&) = delete;

    int y() const { return y_; }
    int step() const { return step_; }
    int pageWidth() const { return pageWidth_; }
    int pageHeight() const { return pageHeight_; }
    int page() const { return page_; }
    int px(int mm) const { return scale_.px(mm); }

    void advance(int steps = 1) { y_ += steps * step_; }
    // `text` on the current line at `mm` from the left; an empty text draws nothing.
    void print(int mm, const std::string& text);
    int textWidth(const std::string& text) { return printer_.textWidth(text); }
    // A new page with y back at its top.
    void newPage();
    void finish();

private:
    void abandon() noexcept;

    Printer& printer_;
    PageScale scale_;
    int pageWidth_;
    int pageHeight_;
    int step_ = 0;
    int y_ = 0;
    int page_ = 1;
    bool open_ = false;
};

enum class PageNumbers { None, Printed };

// Title line, file name and the two information lines with their texts at `valueColumnMm`;
// y is left at the second information line. A listing with page numbers has "sida 1" on
// its title line.
void printTitleBlock(ListingJob& job, int valueColumnMm, const std::string& baseName, const FileHeader& header,
                     PageNumbers numbers);

// The page number "sida N" at the top right, on the current line.
void printPageNumber(ListingJob& job);

// Called after each record, with y on the line below it. Once y has come within three line
// steps of the page's bottom and more records follow, a new page begins: its number one step
// from the top, the headings two steps below (`printHeadings` starts at y and leaves y at its
// last line), and y two steps further, where the next record goes. The last record never
// opens a page, so a listing does not end with an empty one.
void breakPageIfFull(ListingJob& job, bool moreRecords, const std::function<void()>& printHeadings);

} // namespace belmora
