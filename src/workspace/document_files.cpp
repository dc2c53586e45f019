// The files a document was read from and written to, each as this editor last saw it.
#include "workspace/document.h"

namespace belmora {

std::string Document::readFile(const std::string& path) {
    refuseUnlessMaterialFile(path);
    FileStamp stamp;
    std::string bytes = readWholeFile(path, &stamp);
    stamps_[path] = stamp;
    return bytes;
}

void Document::readFile(const std::string& path, size_t blockSize, const std::function<void(std::string_view)>& block) {
    refuseUnlessMaterialFile(path);
    FileStamp stamp;
    readFileInBlocks(path, blockSize, block, &stamp);
    stamps_[path] = stamp;
}

bool Document::writeFile(const std::string& path, const std::function<void(ByteSink&)>& produce,
                         const std::function<bool()>& replaceChanged) {
    const auto write = [&](const FileStamp* unchangedSince) {
        FileStamp written;
        writeFileAtomically(path, produce, &written, unchangedSince);
        stamps_[path] = written;
    };
    // The file was looked at before the rows were written; someone else may still change it
    // while they are, and the writer compares its bytes once more right before the rename.
    const auto known = stamps_.find(path);
    try {
        write(known == stamps_.end() ? nullptr : &known->second);
    } catch (const FileChangedError&) {
        if (!replaceChanged()) return false;
        write(nullptr);
    }
    return true;
}

bool Document::changedByOthers(const std::string& path) const {
    const auto known = stamps_.find(path);
    return known != stamps_.end() && changedSince(path, known->second);
}

bool Document::bytesChangedByOthers(const std::string& path) const {
    const auto known = stamps_.find(path);
    return known != stamps_.end() && bytesChangedSince(path, known->second);
}

} // namespace belmora
