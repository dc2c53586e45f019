#pragma once
// What belmora-cli and each of its commands do, with an example.
#include <string_view>

namespace belmora::cli {

// The help of a command ("" for the program), printed on standard output; returns 0.
int printHelp(std::string_view command);

} // namespace belmora::cli
