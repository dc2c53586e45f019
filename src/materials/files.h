#pragma once
// The program directory, where the design programs and their material files live. It behaves
// as on Windows: names compare without regard to case, and a file that exists under another
// case is the one read, replaced or deleted. Nothing is read or written outside it.
#include <string>
#include <unordered_map>
#include <vector>

// The file layer under it, which every user of the program directory reads and writes through.
#include "platform/file_io.h"

namespace belmora {

// True for a plain file name: no path separators, not "." or "..", no control characters, and
// only characters that Windows-1252 holds.
bool isPlainFileName(const std::string& name);

class ProgramDirectory {
public:
    ProgramDirectory() = default;
    explicit ProgramDirectory(std::string directory);

    // The directory, always ending with a separator.
    const std::string& path() const { return dir_; }

    // The path of base + extension: the existing file of that name in any case, or the name
    // as given. Throws FileNameError when base is not a plain file name.
    std::string fileFor(const std::string& base, const std::string& extension) const;
    bool exists(const std::string& base, const std::string& extension) const;
    // Existence of a file name (for the design programs' executables), ignoring case.
    bool hasFile(const std::string& fileName) const;

    // Regular files whose name ends with the extension (ignoring case), sorted by name.
    std::vector<std::string> namesWithExtension(const std::string& extension) const;

private:
    std::string dir_;
};

// The valve kind each file's first record names, read once for each version of the file: a file
// is read again only when the system tells of another identity (a save, here or by another
// program, gives it one), so that the file list of a kind reads only what changed. A file read
// while its times could still miss a change (written a moment ago) is not remembered.
class FileKindNames {
public:
    // The kind name in the first record of the file at the path. Throws IoError when the file
    // cannot be looked at or read.
    std::string of(const std::string& path);

private:
    struct Known {
        FileIdentity identity;
        std::string kindName;
    };
    std::unordered_map<std::string, Known> known_;
};

// Base name of a path: its file name without directory and extension.
std::string baseNameOf(const std::string& path);
// Extension of a path with its dot, as written ("" when none).
std::string extensionOf(const std::string& path);

} // namespace belmora
