/*
 * Holds what every listing shares: it reads a saved file whole, checks the printer's page and
 * turns millimetres into printer pixels. ListingJob keeps the current line y and page number. A
 * listing calls pageOf and readListingFile, constructs a ListingJob, prints the title block, calls
 * breakPageIfFull after each record, then calls finish(). An unfinished job is aborted by the
 * destructor.
 */
#include "printing/listing_frame.h"

#include "materials/files.h"
#include "materials/numbers.h"
#include "platform/errors.h"

namespace belmora {

std::optional<std::string> readListingFile(MessageBoxes& messages, const std::string& path,
                                           const std::string& baseName, const RecordLayout& layout) {
    std::string bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const IoError&) {
        // Reported below, like a file without records.
    }
    // A read error leaves bytes empty, so a missing file and one shorter than one record both take
    // this branch.
    if (bytes.size() < static_cast<size_t>(layout.recordSize)) {
        messages.show(MessageKind::Plain, MessageButtons::Ok, "Filen\r" + baseName + "\r" + "finns ej!");
        return std::nullopt;
    }
    return bytes;
}

PrinterCaps pageOf(Printer& printer) {
    PrinterCaps caps = printer.capabilities();
    // Zero or negative values would give PageScale a zero, infinite or negative factor, so they
    // are rejected here.
    if (caps.horizontalResolution <= 0 || caps.widthMm <= 0 || caps.verticalResolution <= 0)
        throw BelmoraError("Skrivaren uppger ingen giltig utskriftsyta.");
    return caps;
}

PageScale::PageScale(const PrinterCaps& caps)
    : k_(static_cast<float>(caps.horizontalResolution) / static_cast<float>(caps.widthMm)) {}

int PageScale::px(int mm) const {
    // Example: 4800 pixels across 200 mm gives k = 24, so px(17) = 408.
    return static_cast<int>(roundHalfEven(static_cast<double>(mm) * k_));
}

int PageScale::lineStep(int points) const {
    // The factor 0.4 is applied in extended precision, as it always was.
    return static_cast<int>(roundHalfEven(static_cast<long double>(points) * 0.4L * k_));
}

ListingJob::ListingJob(Printer& printer, const PrinterCaps& caps, const std::string& title)
    : printer_(printer), scale_(caps), pageWidth_(caps.horizontalResolution), pageHeight_(caps.verticalResolution) {
    printer_.beginJob(title);
    // Set only once beginJob has returned, so abandon() never aborts a job that was never begun.
    open_ = true;
    try {
        printer_.setFont("Arial", 12);
        step_ = scale_.lineStep(printer_.fontPointSize());
    } catch (...) {
        // A constructor that throws gets no destructor call, so the job begun above is aborted
        // here before the exception is passed on.
        abandon();
        throw;
    }
}

ListingJob::~ListingJob() {
    if (open_) abandon();
}

void ListingJob::abandon() noexcept {
    open_ = false;
    try {
        printer_.abortJob();
    } catch (...) {
        // Already unwinding from the failure that left the job open; that one is reported.
    }
}

void ListingJob::print(int mm, const std::string& text) {
    if (!text.empty()) printer_.textOut(scale_.px(mm), y_, text);
}

void ListingJob::newPage() {
    printer_.newPage();
    ++page_;
    y_ = 0;
}

void ListingJob::finish() {
    // Cleared before endJob, so a throwing endJob is not followed by an abort from the destructor.
    open_ = false;
    printer_.endJob();
}

void printTitleBlock(ListingJob& job, int valueColumnMm, const std::string& baseName, const FileHeader& header,
                     PageNumbers numbers) {
    job.advance();
    job.print(kNameColumnMm, "BELMORA ver. 2.09, VESKARO");
    if (numbers == PageNumbers::Printed) printPageNumber(job);
    job.advance(2);
    job.print(kNameColumnMm, "Materialfil : ");
    job.print(valueColumnMm, baseName);
    job.advance(2);
    job.print(kNameColumnMm, "Innehåll :");
    job.print(valueColumnMm, header.info1);
    job.advance();
    job.print(kNameColumnMm, "Innehåll :");
    job.print(valueColumnMm, header.info2);
}

void printPageNumber(ListingJob& job) {
    job.print(kPageNumberColumnMm, "sida " + std::to_string(job.page()));
}

void breakPageIfFull(ListingJob& job, bool moreRecords, const std::function<void()>& printHeadings) {
    // Example: with pageHeight 6000 and step 115, the break comes once y reaches 5655.
    if (!moreRecords || job.y() < job.pageHeight() - 3 * job.step()) return;
    job.newPage();
    job.advance();
    printPageNumber(job);
    job.advance(2);
    printHeadings();
    job.advance(2);
}

} // namespace belmora
