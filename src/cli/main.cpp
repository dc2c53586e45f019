// belmora-cli: the material files of BELMORA from the command line.
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
    return belmora::cli::run(std::vector<std::string>(argv + 1, argv + argc));
}
