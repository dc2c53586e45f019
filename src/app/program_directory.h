#pragma once
// Which directory the editor reads and writes its material files in.
#include <string>

namespace belmora {

struct ProgramDirectoryPlaces {
    std::string chosen;          // BELMORA_PROGRAM_DIR, empty when not set
    std::string executableDir;   // the directory of the running editor
    std::string installedSamples; // where an installed editor finds its sample directory
    std::string userProgramDir;  // the user's own writable program directory
};

// The directory the user names wins. An installed editor (its samples lie at
// `installedSamples`) cannot keep catalogues beside its executable, so it uses the user's own
// program directory, seeded from the samples. Any other copy uses the directory it lies in,
// beside the design programs.
std::string chooseProgramDirectory(const ProgramDirectoryPlaces& places);

// Seeds `dir` from `samples`: a directory that does not exist yet gets a copy of every sample
// catalogue; a missing subdirectory of the samples (the manual's) is linked, so it follows
// updates of the installation. Files already there are never replaced. Throws IoError.
void seedProgramDirectory(const std::string& dir, const std::string& samples);

} // namespace belmora
