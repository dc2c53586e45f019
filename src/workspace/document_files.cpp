// The files a document was read from and written to, each as this editor last saw it.
#include "workspace/document.h"

namespace belmora {

std::string Document::readFile(const std::string& path) {
    refuseUnlessMaterialFile(path);
    std::string bytes = readWholeFile(path);
    stamps_[path] = stampOf(path, contentHash(bytes));
    return bytes;
}

void Document::readFile(const std::string& path, size_t blockSize, const std::function<void(std::string_view)>& block) {
    refuseUnlessMaterialFile(path);
    ContentHash hash;
    readFileInBlocks(path, blockSize, [&](std::string_view bytes) {
        hash.add(bytes);
        block(bytes);
    });
    stamps_[path] = stampOf(path, hash.value());
}

bool Document::writeFile(const std::string& path, const std::function<void(ByteSink&)>& produce,
                         const std::function<bool()>& replaceChanged) {
    const auto write = [&](const FileStamp* unchangedSince) {
        ContentHash hash;
        writeFileAtomically(path, produce, &hash, unchangedSince);
        stamps_[path] = stampOf(path, hash.value());
    };
    // The file was looked at before the rows were written; someone else may still save it
    // while they are, and the writer looks once more.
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

} // namespace belmora
