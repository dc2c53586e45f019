// belmora-cli: the material files of BELMORA from the command line.
#include <string>
#include <vector>

#include "cli/cli.h"

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <string_view>

namespace {

// The program's names and texts are UTF-8 throughout; Windows gives the command line in UTF-16.
std::string utf8Of(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), size, nullptr, nullptr);
    return result;
}

// The arguments as typed, whatever the ANSI code page: main's narrow ones lose å, ä and ö there.
std::vector<std::string> utf8Arguments() {
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> argv(CommandLineToArgvW(GetCommandLineW(), &count),
                                                            &LocalFree);
    std::vector<std::string> args;
    for (int i = 1; argv && i < count; ++i) args.push_back(utf8Of(argv.get()[i]));
    return args;
}

// The console shows the UTF-8 messages while the command runs, and its own code page after.
class Utf8Console {
public:
    Utf8Console() : previous_(GetConsoleOutputCP()) { SetConsoleOutputCP(CP_UTF8); }
    ~Utf8Console() {
        std::fflush(nullptr); // what is still buffered is shown in UTF-8 too
        if (previous_ != 0) SetConsoleOutputCP(previous_);
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    UINT previous_;
};

} // namespace

int main() {
    // Catalogues, CSV and PDF pass through the standard streams byte for byte: no CR before
    // LF, no end at a 0x1A byte.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    const Utf8Console console;
    return belmora::cli::run(utf8Arguments());
}

#else

int main(int argc, char** argv) {
    return belmora::cli::run(std::vector<std::string>(argv + 1, argv + argc));
}

#endif
