// The pipe and valve listings: one page, a line per record of the file.
#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "materials/numbers.h"
#include "printing/listing_frame.h"
#include "printing/listings.h"

namespace belmora {

namespace {

// One printed column: up to three heading lines, then the value of each record, either the
// whole number Dim or a Single times `factor` as fixed(width, decimals).
struct NumberColumn {
    int mm;
    std::array<std::string_view, 3> heading;
    std::optional<StoreColumn> single; // none: the whole number Dim
    double factor = 1;
    int width = 0;
    int decimals = 0;
};

struct NumberListing {
    int valueColumnMm; // second column of the title block
    bool drivePressure;
    int headingLines;
    std::vector<NumberColumn> columns;
};

constexpr int kDrivePressureColumnMm = 85;

NumberColumn dimColumn() {
    return {kNameColumnMm, {"Dim"}, std::nullopt};
}

// The inner diameter in millimetres, padded to five characters unless `width` says otherwise.
NumberColumn invDiamColumn(std::array<std::string_view, 3> heading, int width = 5) {
    return {36, heading, kInvDiam, 1000, width, 1};
}

const NumberListing& pipeListing() {
    static const NumberListing l{49, false, 2,
                                 {dimColumn(),
                                  {49, {"Inv Diam", "  mm  "}, kInvDiam, 1000, 5, 1},
                                  {81, {"Max R-Värde", "  Pa  "}, kMaxR, 1, 5, 0},
                                  {113, {"Ytråhet", "  mm  "}, kYtrahet, 1000, 5, 5},
                                  {145, {"Stötmotstånd", "böjar"}, kKsiBojar, 1, 4, 2}}};
    return l;
}

NumberListing valveListing(std::vector<NumberColumn> columns, int headingLines) {
    return {40, true, headingLines, std::move(columns)};
}

const NumberListing& valveListingOf(KindId kind) {
    static const NumberListing stryp = valveListing(
        {dimColumn(), invDiamColumn({"Inv.", "Diam", "mm"}), {56, {"Min", "Kv"}, kMinKv, 1, 5, 2},
         {76, {"Max", "Kv"}, kMaxKv, 1, 5, 2}},
        3);
    static const NumberListing styr =
        valveListing({dimColumn(), invDiamColumn({"Inv Diam", "  mm  "}), {56, {"Kvs"}, kKvs, 1, 5, 2}}, 2);
    static const NumberListing fastKv = valveListing(
        {dimColumn(), invDiamColumn({"Inv Diam", "  mm  "}), {56, {"Kvs", "Fast"}, kKvs, 1, 5, 2},
         {76, {"Kv-Min", "Injust."}, kMinKv, 1, 5, 2}, {96, {"Kv-Max", "Injust."}, kMaxKv, 1, 5, 2}},
        2);
    static const NumberListing diff = valveListing(
        {dimColumn(), invDiamColumn({"Inv.", "Diam", "mm"}, 0), {56, {"Min.", "Tryck", "Pa"}, kMinTryck, 1, 0, 0},
         {76, {"Max.", "Tryck", "Pa"}, kMaxTryck, 1, 0, 0}, {96, {"Kvs", "Fast"}, kKvs, 1, 0, 2},
         {116, {"Min.", "Kv", "Injust."}, kMinKv, 1, 0, 2}, {136, {"Max.", "Kv", "Injust."}, kMaxKv, 1, 0, 2},
         {156, {"Min.", "Flöde", "l/h"}, kMinFlode, 1000, 0, 0},
         {176, {"Max.", "Flöde", "l/h"}, kMaxFlode, 1000, 0, 0}},
        3);
    static const NumberListing avst =
        valveListing({dimColumn(), invDiamColumn({"Inv Diam", "  mm  "}), {56, {"KSI"}, kKsi, 1, 5, 2}}, 2);
    switch (kind) {
    case KindId::Stryp: return stryp;
    case KindId::Styr: return styr;
    case KindId::FastKv: return fastKv;
    case KindId::Diff: return diff;
    case KindId::Avst: return avst;
    default: throw std::invalid_argument("SkrivUtVentilMtrl: not a valve kind");
    }
}

// A printed number is never longer than 20 characters, and stays within `room` pixels.
TextFits fitsOnPage(ListingJob& job, int room) {
    return [&job, room](const std::string& text) { return text.size() <= 20 && job.textWidth(text) <= room; };
}

// The pixels a value of a column may take: up to a blank before the next column, so that two
// values never read as one, or up to the printable width after the last column.
int columnRoom(ListingJob& job, const NumberListing& listing, size_t i) {
    const int end = i + 1 < listing.columns.size() ? job.px(listing.columns[i + 1].mm) - job.textWidth(" ")
                                                   : job.pageWidth();
    return end - job.px(listing.columns[i].mm);
}

// Numbers are printed with a point whatever the locale, whole within their column.
std::string valueText(const NumberColumn& c, const NumberRow& row, const TextFits& fits) {
    if (!c.single) return std::to_string(row.dim);
    return fixedWithin(static_cast<double>(row.v[*c.single]) * c.factor, c.width, c.decimals, fits);
}

bool printNumberListing(Printer& printer, MessageBoxes& messages, const std::string& path,
                        const std::string& baseName, const RecordLayout& layout, const NumberListing& listing) {
    PrinterCaps caps = pageOf(printer);
    std::optional<std::string> bytes = readListingFile(messages, path, baseName, layout);
    if (!bytes) return false;
    NumberFile file = decodeNumberFile(layout, *bytes, path);

    ListingJob job(printer, caps, "BELMORA " + baseName);
    printTitleBlock(job, listing.valueColumnMm, baseName, file.header, PageNumbers::None);
    if (listing.drivePressure) {
        job.advance(2);
        job.print(kNameColumnMm, "Kvs för flödesberoende drivtryck :");
        job.print(kDrivePressureColumnMm, fixedWithin(file.drivKvs, 5, 2,
                                                     fitsOnPage(job, job.pageWidth() - job.px(kDrivePressureColumnMm))));
    }
    auto printHeadings = [&] {
        for (int line = 0; line < listing.headingLines; ++line) {
            if (line > 0) job.advance();
            for (const NumberColumn& c : listing.columns) job.print(c.mm, std::string(c.heading[line]));
        }
    };
    job.advance(2);
    printHeadings();
    job.advance(2);
    // The editor writes at most 20 records, which always fit on one page; a longer file
    // from elsewhere continues on further pages rather than running off the paper.
    std::vector<TextFits> fits;
    for (size_t c = 0; c < listing.columns.size(); ++c) fits.push_back(fitsOnPage(job, columnRoom(job, listing, c)));
    for (size_t i = 0; i < file.rows.size(); ++i) {
        for (size_t c = 0; c < listing.columns.size(); ++c)
            job.print(listing.columns[c].mm, valueText(listing.columns[c], file.rows[i], fits[c]));
        job.advance();
        breakPageIfFull(job, i + 1 < file.rows.size(), printHeadings);
    }
    job.finish();
    return true;
}

} // namespace

bool SkrivUtRoerMtrl(Printer& printer, MessageBoxes& messages, const std::string& path, const std::string& baseName) {
    return printNumberListing(printer, messages, path, baseName, pipeLayout(), pipeListing());
}

bool SkrivUtVentilMtrl(Printer& printer, MessageBoxes& messages, const std::string& path,
                       const std::string& baseName, KindId valveKind) {
    return printNumberListing(printer, messages, path, baseName, valveLayout(), valveListingOf(valveKind));
}

} // namespace belmora
