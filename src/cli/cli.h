#pragma once
// The command dispatch of belmora-cli and the translation of failures into exit codes and
// messages on standard error.
#include <string>
#include <vector>

namespace belmora::cli {

int run(const std::vector<std::string>& args);

} // namespace belmora::cli
