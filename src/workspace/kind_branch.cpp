#include "workspace/kind_branch.h"

#include "materials/catalogue.h"
#include "materials/numbers.h"
#include "platform/errors.h"
#include "platform/long_work.h"
#include "platform/ports.h"

namespace belmora {

void KindBranch::writeHeaders() {
    for (size_t c = 0; c < kind.columns.size(); ++c) {
        const auto& headers = kind.columns[c].headers;
        for (size_t r = 0; r < headers.size(); ++r)
            w.StringGrid1.setCell(static_cast<int>(c), static_cast<int>(r), headers[r]);
    }
}

void KindBranch::columnWidths() {
    kind.columnWidths(w.StringGrid1, w.platform().metrics);
}

CellPaint KindBranch::paint(int col, int row) const {
    return kind.paint ? kind.paint(w.StringGrid1, col, row) : CellPaint::Standard;
}

std::string KindBranch::pathToRead() {
    const std::string path = w.boxFilePath(std::string(kind.layout.extension));
    if (kind.notesPathBeforeVersionCheck) w.doc.currentPath = path;
    return path;
}

bool KindBranch::versionAccepted(int version) {
    if (version == kind.layout.version) return true;
    refuseVersion(versionMessage(kind.layout, version));
    return false;
}

void KindBranch::refuseVersion(const std::string& message) {
    w.beep();
    w.ask(MessageKind::Plain, MessageButtons::Ok, message);
}

bool KindBranch::check() {
    if (!kind.numeric())
        if (auto row = firstRowWithoutKey(kind, w.doc.textRows())) {
            w.beep();
            passOrRefuse(rowWithoutKeyMessage(kind, *row + 1), false);
            // The user writes the name where it is missing.
            w.StringGrid1.setSelection(0, kind.fixedRows + *row);
            w.StringGrid1.requestFocus();
            return false;
        }
    if (!kind.checkNumbers && !kind.checkTexts) return passOrRefuse(std::nullopt, false);
    Catalogue rows = w.doc.catalogue(kind, true);
    const std::optional<std::string> refusal = catalogueRefusal(rows, w.state.decimalMode);
    w.doc.takeRows(kind, rows); // the check's conversions stay, also when it refuses
    // A refused pipe or valve row comes with a beep.
    return passOrRefuse(refusal, kind.numeric());
}

void KindBranch::sort() {
    if (!kind.sortNumbers && !kind.sortTexts) return;
    Catalogue rows = w.doc.catalogue(kind, true);
    try {
        sortCatalogue(rows, w.state.decimalMode);
    } catch (const ConversionError&) {
        w.doc.takeRows(kind, rows); // rows exchanged until then stay exchanged
        throw;
    }
    w.doc.takeRows(kind, rows);
}

namespace {

// The records on their way into the file, counted for the indicator of a long save.
class RecordsCounted : public ByteSink {
public:
    RecordsCounted(ByteSink& out, LongWork& work, size_t records) : out_(out), work_(work), records_(records) {}
    void write(std::string_view record) override {
        out_.write(record);
        work_.advance(++written_, records_);
    }

private:
    ByteSink& out_;
    LongWork& work_;
    size_t records_;
    size_t written_ = 0;
};

} // namespace

bool KindBranch::write() {
    const std::string path = w.boxFilePath(std::string(kind.layout.extension));
    Catalogue head = w.doc.catalogue(kind, false);
    if (kind.layout.drivKvsOffset) head.drivKvs = drivePressureToWrite();
    // Record after record into the file, the text rows straight from the document.
    const std::span<const PackedRow> textRows = kind.numeric() ? std::span<const PackedRow>() : w.doc.textRows();
    LongWork work(w.platform().work, "Sparar " + baseNameOf(path) + extensionOf(path));
    const size_t records = head.numberRows.size() + textRows.size();
    const auto produce = [&](ByteSink& out) {
        RecordsCounted counted(out, work, records);
        writeCatalogueRecords(head, textRows, counted);
    };
    if (!w.writeMaterialFile(path, produce)) return false;
    w.doc.markSaved(path);
    w.KnappEnabled();
    return true;
}

void KindBranch::showDrivePressure(float value) {
    ScreenMetrics& metrics = w.platform().metrics;
    const int boxWidth = w.Edit2.width;
    const std::string text =
        fixedWithin(value, 5, 2, [&](const std::string& s) {
            return s.size() <= kCellCharacters && metrics.editBoxShowsWhole(s, boxWidth);
        });
    // The fixed text is read back as it always was; a shorter form would be another number.
    drivePressureShortened_.reset();
    if (text != fixed(value, 5, 2)) drivePressureShortened_ = ShownNumber{text, value};
    w.doc.setField(Document::Field::DrivePressure, text);
}

float KindBranch::drivePressureToWrite() {
    constexpr auto drive = Document::Field::DrivePressure;
    if (!drivePressureShortened_ || w.doc.field(drive) != drivePressureShortened_->text) {
        if (w.doc.field(drive).empty()) w.doc.setField(drive, "0");
        w.doc.setField(drive, w.DecimalFormat(w.doc.field(drive)));
    }
    return drivePressureShown();
}

float KindBranch::drivePressureShown() const {
    const std::string& typed = w.doc.field(Document::Field::DrivePressure);
    if (drivePressureShortened_ && typed == drivePressureShortened_->text) return drivePressureShortened_->value;
    return parseSingle(w.DecimalFormat(typed.empty() ? "0" : typed), w.localeSeparator());
}

Catalogue KindBranch::shownCatalogue() const {
    Catalogue shown = w.doc.catalogue(kind, true);
    if (kind.layout.drivKvsOffset) shown.drivKvs = drivePressureShown();
    return shown;
}

bool KindBranch::passOrRefuse(const std::optional<std::string>& refusal, bool beeps) {
    w.state.checkFailed = refusal.has_value();
    if (refusal) {
        if (beeps) w.beep();
        w.ask(MessageKind::Plain, MessageButtons::Ok, *refusal);
    }
    return !refusal;
}

} // namespace belmora
