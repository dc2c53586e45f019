#pragma once
// The editor's own command-line options: everything else is the material file to open.
#include <optional>
#include <string>
#include <vector>

namespace belmora {

// What the editor prints instead of opening its window: `--help` and `--version` on standard
// output with status 0; an unknown option, with the usage, on standard error with status 2.
struct StartInformation {
    std::string text;
    int exitStatus = 0;
};
// Nothing when the arguments (after the program name) ask for the editor. After "--" every
// argument is a file, also one that begins with "-".
std::optional<StartInformation> startInformation(const std::vector<std::string>& args);

} // namespace belmora
