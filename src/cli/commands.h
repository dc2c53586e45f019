#pragma once
// The commands of belmora-cli. Each takes the arguments after its name, writes its result to
// standard output and returns the exit code; failures are thrown (see failure.h).
#include <string>
#include <vector>

namespace belmora::cli {

using Args = std::vector<std::string>;

int exportCommand(const Args& args);
int importCommand(const Args& args);
int checkCommand(const Args& args);
int listingCommand(const Args& args);
int outputCommand(const Args& args);
int exponentCommand(const Args& args);
int rerateCommand(const Args& args);
int diffCommand(const Args& args);

} // namespace belmora::cli
