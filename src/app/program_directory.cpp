/*
 * Chooses the directory the editor keeps its material files in. For an installed editor it first
 * fills the user's directory from the samples, and every filesystem error becomes an IoError.
 */
#include "app/program_directory.h"

#include <filesystem>
#include <system_error>

#include "platform/errors.h"

namespace belmora {

namespace fs = std::filesystem;

namespace {

void check(const std::error_code& error, const fs::path& path) {
    if (error) throw IoError(path.string(), error.message());
}

} // namespace

std::string chooseProgramDirectory(const ProgramDirectoryPlaces& places) {
    if (!places.chosen.empty()) return places.chosen;
    std::error_code ignored;
    // An error while testing the samples counts as "not a directory", and the executable's
    // directory is used.
    if (!places.installedSamples.empty() && fs::is_directory(places.installedSamples, ignored)) {
        seedProgramDirectory(places.userProgramDir, places.installedSamples);
        return places.userProgramDir;
    }
    return places.executableDir;
}

void seedProgramDirectory(const std::string& dir, const std::string& samples) {
    std::error_code error;
    // Taken before the directory is created, so a directory that already existed gets new
    // subdirectory links but no copied files.
    const bool fresh = !fs::exists(dir, error);
    check(error, dir);
    fs::create_directories(dir, error);
    check(error, dir);
    fs::directory_iterator entries(samples, error);
    check(error, samples);
    for (const fs::directory_entry& entry : entries) {
        const fs::path target = fs::path(dir) / entry.path().filename();
        // Any existing entry at the target, a link included, is skipped. This is what keeps files
        // already there from being replaced.
        if (fs::exists(fs::symlink_status(target, error))) continue;
        if (entry.is_directory(error))
            fs::create_directory_symlink(entry.path(), target, error);
        else if (fresh && entry.is_regular_file(error))
            fs::copy_file(entry.path(), target, error);
        // One check covers whichever filesystem call last set the error for this entry.
        check(error, target);
    }
}

} // namespace belmora
