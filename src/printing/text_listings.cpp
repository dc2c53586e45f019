// The radiator and absorbent listings: catalogues of any length, printed as stored, with
// page numbers and the headings repeated on every page.
#include <array>
#include <functional>
#include <utility>

#include "printing/listing_frame.h"
#include "printing/listings.h"

namespace belmora {

namespace {

constexpr int kTitleValueColumnMm = 45;

// The fields a listing prints, by their places in the rows of the record.
struct RadiatorFields {
    const RecordLayout& r = radiatorLayout();
    int beteckning = r.column("Beteckning"), hojd = r.column("Hojd"), bredd = r.column("Bredd");
    int maxEffekt = r.column("MaxEffekt"), vattenvolym = r.column("Vattenvolym");
    int tilloppTemp = r.column("TilloppTemp"), returTemp = r.column("ReturTemp");
};
const RadiatorFields& radiatorFields() {
    static const RadiatorFields fields;
    return fields;
}

constexpr std::array<int, 6> kBandColumnsMm{105, 120, 135, 150, 165, 180};

struct TextListing {
    const RecordLayout& layout;
    // Lines between the title block and the headings, given the first row; y is left on the
    // first heading line.
    std::function<void(ListingJob&, const PackedRow&)> printTop;
    std::function<void(ListingJob&)> printHeadings;
    int stepsToFirstRecord;
    std::function<void(ListingJob&, const PackedRow&)> printRecord;
};

bool printTextListing(Printer& printer, MessageBoxes& messages, const std::string& path,
                      const std::string& baseName, const TextListing& listing) {
    PrinterCaps caps = pageOf(printer);
    std::optional<std::string> bytes = readListingFile(messages, path, baseName, listing.layout);
    if (!bytes) return false;
    // The file holds a whole record: there is a first row.
    TextFileDecoder file(listing.layout, TextFileDecoder::RowsOf::AnyVersion);
    file.feed(*bytes);
    const std::vector<PackedRow>& rows = file.rows();

    ListingJob job(printer, caps, "BELMORA " + baseName);
    auto printHeadings = [&] { listing.printHeadings(job); };
    printTitleBlock(job, kTitleValueColumnMm, baseName, file.header(path), PageNumbers::Printed);
    listing.printTop(job, rows.front());
    printHeadings();
    job.advance(listing.stepsToFirstRecord);
    for (size_t i = 0; i < rows.size(); ++i) {
        listing.printRecord(job, rows[i]);
        job.advance();
        breakPageIfFull(job, i + 1 < rows.size(), printHeadings);
    }
    job.finish();
    return true;
}

void RadiatorRubrik(ListingJob& job) {
    job.print(kNameColumnMm, "Beteckning");
    job.print(58, "Bredd");
    job.print(81, "Höjd");
    job.print(105, "Max effekt");
    job.print(130, "Vattenvolym");
    job.advance();
    job.print(58, "  mm  ");
    job.print(81, "  mm  ");
    job.print(105, "  W  ");
    job.print(130, "liter");
}

void printTemperatureSystem(ListingJob& job, const PackedRow& first) {
    const RadiatorFields& f = radiatorFields();
    job.advance();
    job.print(kNameColumnMm, "Temp.system:");
    job.print(kTitleValueColumnMm,
              std::string(first.cell(f.tilloppTemp)) + " - " + std::string(first.cell(f.returTemp)) + " grad C");
    job.advance(2);
}

// Width and height change places on paper: the width is printed first.
void printRadiator(ListingJob& job, const PackedRow& row) {
    const RadiatorFields& f = radiatorFields();
    job.print(kNameColumnMm, std::string(row.cell(f.beteckning)));
    job.print(58, std::string(row.cell(f.bredd)));
    job.print(81, std::string(row.cell(f.hojd)));
    job.print(105, std::string(row.cell(f.maxEffekt)));
    job.print(130, std::string(row.cell(f.vattenvolym)));
}

void AbsorbentRubrik(ListingJob& job) {
    static const std::array<const char*, 6> bands{"125 ", "250 ", "500 ", "1000 ", "2000 ", "4000 "};
    job.print(kNameColumnMm, "Absorptionsfaktor material");
    for (size_t b = 0; b < bands.size(); ++b) job.print(kBandColumnsMm[b], bands[b]);
    job.advance();
    job.print(kNameColumnMm, "per m2 alternativt per st");
    for (int mm : kBandColumnsMm) job.print(mm, " Hz");
}

// A name wider than its column is split at the last blank that keeps the first line, the blank
// included, narrower than the column; the second line begins with that blank. Without such a
// blank the second line is empty and the name runs into the band columns.
std::pair<std::string, std::string> splitName(ListingJob& job, const std::string& name) {
    const int column = job.px(kBandColumnsMm[0]) - job.px(kNameColumnMm) - 3;
    std::pair<std::string, std::string> lines{name, ""};
    if (job.textWidth(name) <= column) return lines;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != ' ') continue;
        std::string first = name.substr(0, i + 1);
        if (job.textWidth(first) < column) lines = {first, name.substr(i)};
    }
    return lines;
}

// A row without a 125 Hz value is a heading: one line lower, whole, below an empty line.
void printAbsorbent(ListingJob& job, const PackedRow& row, DecimalMode mode) {
    static const int material = absorbentLayout().column("Material");
    static const std::array<int, 6> bands{absorbentLayout().column("Abs125"),  absorbentLayout().column("Abs250"),
                                          absorbentLayout().column("Abs500"),  absorbentLayout().column("Abs1000"),
                                          absorbentLayout().column("Abs2000"), absorbentLayout().column("Abs4000")};
    for (size_t b = 0; b < kBandColumnsMm.size(); ++b)
        job.print(kBandColumnsMm[b], DecimalFormat(std::string(row.cell(bands[b])), mode));
    const std::string name(row.cell(material));
    if (row.cell(bands[0]).empty()) {
        job.advance();
        job.print(kNameColumnMm, name);
        return;
    }
    auto [first, second] = splitName(job, name);
    job.print(kNameColumnMm, first);
    if (second.empty()) return;
    job.advance();
    job.print(kNameColumnMm, second);
}

} // namespace

bool SkrivUtRadiatorMtrl(Printer& printer, MessageBoxes& messages, const std::string& path,
                         const std::string& baseName) {
    return printTextListing(printer, messages, path, baseName,
                     {radiatorLayout(), printTemperatureSystem, RadiatorRubrik, 2, printRadiator});
}

bool SkrivUtAbsorbentMtrl(Printer& printer, MessageBoxes& messages, const std::string& path,
                          const std::string& baseName, DecimalMode mode) {
    auto headingsBelowInformation = [](ListingJob& job, const PackedRow&) { job.advance(2); };
    auto printRecord = [mode](ListingJob& job, const PackedRow& row) { printAbsorbent(job, row, mode); };
    return printTextListing(printer, messages, path, baseName,
                     {absorbentLayout(), headingsBelowInformation, AbsorbentRubrik, 1, printRecord});
}

} // namespace belmora
