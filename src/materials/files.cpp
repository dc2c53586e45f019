/*
 * Resolves material file names in the program directory without regard to case, lists its files by
 * extension, remembers each valve file's kind name by path and file identity, and splits paths
 * into base name and extension. fileFor is the lookup that exists relies on, and it rejects names
 * that are not plain.
 */
#include "materials/files.h"

#include <algorithm>
#include <filesystem>

#include "materials/records.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace belmora {

bool isPlainFileName(const std::string& name) {
    // Rejects control characters below 0x20, DEL and both separators, so a name can never reach
    // outside the directory.
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    // The design programs know their files by Windows-1252 names.
    return !scanText(name).firstNotInAnsi;
}

ProgramDirectory::ProgramDirectory(std::string directory) : dir_(std::move(directory)) {
    if (dir_.empty()) dir_ = "./";
    // A directory ending in a backslash still gets '/', so dir_ + name always forms a path.
    if (dir_.back() != '/') dir_ += '/';
}

std::string ProgramDirectory::fileFor(const std::string& base, const std::string& extension) const {
    if (!isPlainFileName(base)) throw FileNameError(base);
    std::string wanted = base + extension;
    std::error_code ec;
    // The exact spelling is tried first to spare a scan; errors land in ec, so an unreadable
    // directory falls back to the name as given.
    if (fs::exists(nativePath(dir_ + wanted), ec)) return dir_ + wanted;
    for (const auto& entry : fs::directory_iterator(nativePath(dir_), ec)) {
        std::string name = utf8Of(entry.path().filename());
        // The first entry matching in any case wins, and its own spelling is returned.
        if (equalsIgnoreCase(name, wanted)) return dir_ + name;
    }
    return dir_ + wanted;
}

bool ProgramDirectory::exists(const std::string& base, const std::string& extension) const {
    std::error_code ec;
    return fs::is_regular_file(nativePath(fileFor(base, extension)), ec);
}

bool ProgramDirectory::hasFile(const std::string& fileName) const {
    std::error_code ec;
    // An unreadable or missing directory leaves the loop empty and gives false.
    for (const auto& entry : fs::directory_iterator(nativePath(dir_), ec))
        if (equalsIgnoreCase(utf8Of(entry.path().filename()), fileName)) return true;
    return false;
}

std::vector<std::string> ProgramDirectory::namesWithExtension(const std::string& extension) const {
    std::vector<std::string> names;
    std::error_code ec;
    std::string ext = utf8Lower(extension);
    for (const auto& entry : fs::directory_iterator(nativePath(dir_), ec)) {
        // A directory, pipe or device named like a material file is no material file.
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        std::string name = utf8Of(entry.path().filename());
        // The name must be longer than the extension, so a file named only ".trm" is not listed.
        if (name.size() > ext.size() && utf8Lower(name.substr(name.size() - ext.size())) == ext)
            names.push_back(name);
    }
    // Sorts by byte order of the UTF-8 names, so case does count in the order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string FileKindNames::of(const std::string& path) {
    auto known = known_.find(path);
    // The remembered name is used only while the file's identity is unchanged.
    if (known != known_.end() && known->second.identity == identityOf(path)) return known->second.kindName;
    std::optional<FileIdentity> lasting;
    std::string kindName =
        valveKindNameOf(readFirstBytes(path, static_cast<size_t>(valveLayout().recordSize), lasting));
    if (lasting)
        known_[path] = {*lasting, kindName};
    else if (known != known_.end())
        known_.erase(known);
    return kindName;
}

std::string baseNameOf(const std::string& path) {
    std::string name = path;
    auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    // The separator is found first, so a dot in a directory is ignored: "a.b/Panel.x.trm" gives
    // "Panel.x", ".trm" gives "".
    auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string extensionOf(const std::string& path) {
    std::string name = path;
    auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    auto dot = name.find_last_of('.');
    // The dot and case are kept: "Panel.TRM" gives ".TRM".
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

} // namespace belmora
