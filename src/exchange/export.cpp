// Export: a material file as a document, exactly as it is stored. A text kind's file is read a
// block of records at a time and each record goes into the document as it comes, its fields
// straight from Windows-1252: neither the file nor the document is ever whole in memory.
#include <memory>

#include "exchange/document_writer.h"
#include "exchange/exchange.h"
#include "materials/codec.h"
#include "materials/files.h"
#include "platform/file_io.h"

namespace belmora::exchange {

namespace {

// Text kinds' columns follow their record's fields one to one.
std::unique_ptr<DocumentWriter> writerFor(const RecordLayout& layout, const ExportForm& form, TextOut& out) {
    const std::vector<GridColumn>* textColumns = layout.numeric() ? nullptr : &describe(*kindOfFile(layout, "")).columns;
    if (form.csv) return csvDocumentWriter(layout, textColumns, form.style, out);
    return jsonDocumentWriter(layout, textColumns, out);
}

// A file's bytes into its document as they come, a block of whole records at a time (the
// last block may end in part of one, which is left out as the readers leave it out).
class FileExport {
public:
    // `lastKindName`: the kind name of the file's last record, which ducts and bends keep.
    FileExport(const RecordLayout& layout, const ExportForm& form, TextOut& out, std::string path,
               std::string lastKindName)
        : layout_(layout), out_(out), writer_(writerFor(layout, form, out)), path_(std::move(path)),
          lastKindName_(std::move(lastKindName)) {}

    void feed(std::string_view block) {
        // Pipes and valves are a few records, read whole as the editor reads them.
        if (layout_.numeric()) {
            numberBytes_.append(block);
            return;
        }
        if (!headWritten_) writeTextHead(block);
        const auto* records = reinterpret_cast<const unsigned char*>(block.data());
        const size_t n = block.size() / layout_.recordSize;
        for (size_t i = 0; i < n; ++i) {
            writer_->textRow(records + i * layout_.recordSize);
            out_.rowDone();
        }
        rows_ += static_cast<int>(n);
    }

    void finish() {
        if (layout_.numeric()) {
            const Catalogue c = catalogueFromBytes(layout_, numberBytes_, path_);
            writer_->head(c);
            for (const NumberRow& row : c.numberRows) writer_->numberRow(row);
            rows_ = c.rowCount();
        } else if (!headWritten_) {
            writeTextHead({});
        }
        writer_->end(rows_);
    }

private:
    // The head as the editor's reader sees the file; refused as it refuses the file.
    void writeTextHead(std::string_view firstBlock) {
        Catalogue head;
        head.layout = &layout_;
        head.header = decodeHeader(layout_, firstBlock, path_);
        requireCurrentVersion(layout_, head.header.version);
        if (layout_.kindNameOffset) {
            const bool lastName = describe(*kindOfFile(layout_, "")).kindNameRule == KindNameRule::LastRecordRead;
            head.kindName = lastName ? lastKindName_ : readShortString(firstBlock, *layout_.kindNameOffset, kKindNameCapacity);
        }
        writer_->head(head);
        headWritten_ = true;
    }

    const RecordLayout& layout_;
    TextOut& out_;
    std::unique_ptr<DocumentWriter> writer_;
    std::string path_;
    std::string lastKindName_;
    std::string numberBytes_;
    bool headWritten_ = false;
    int rows_ = 0;
};

std::string lastKindNameOf(const RecordLayout& layout, std::string_view lastRecord) {
    if (!layout.kindNameOffset || lastRecord.size() < static_cast<size_t>(layout.recordSize)) return {};
    return readShortString(lastRecord, *layout.kindNameOffset, kKindNameCapacity);
}

} // namespace

void exportFile(const std::string& path, const RecordLayout& layout, const ExportForm& form, TextOut& out) {
    const std::string lastRecord = layout.numeric() ? std::string() : readLastRecord(path, layout.recordSize);
    FileExport file(layout, form, out, path, lastKindNameOf(layout, lastRecord));
    readFileInBlocks(path, recordBlockSize(layout), [&file](std::string_view block) { file.feed(block); });
    file.finish();
}

void exportBytes(const RecordLayout& layout, std::string_view bytes, const ExportForm& form, TextOut& out) {
    const size_t records = bytes.size() / layout.recordSize;
    const std::string_view lastRecord =
        records ? bytes.substr((records - 1) * layout.recordSize, layout.recordSize) : std::string_view();
    FileExport file(layout, form, out, "", lastKindNameOf(layout, lastRecord));
    file.feed(bytes);
    file.finish();
}

} // namespace belmora::exchange
