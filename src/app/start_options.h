#pragma once
// The editor's own command-line options: everything else is the material file to open.
#include <optional>
#include <string>
#include <vector>

namespace belmora {

// What `belmora --help` or `belmora --version` prints before ending; nothing when the
// arguments (after the program name) ask for the editor.
std::optional<std::string> startInformation(const std::vector<std::string>& args);

} // namespace belmora
