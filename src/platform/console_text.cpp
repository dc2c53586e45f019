/*
 * Writes UTF-8 text to a C stream. On Windows, when the stream is a console, the text is converted
 * to UTF-16 and written to the console directly, after the stream's buffer is flushed so that
 * earlier output still comes first. Any other stream gets the bytes through fwrite unchanged.
 */
#include "platform/console_text.h"

#ifdef _WIN32
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <string>
#endif

namespace belmora {

namespace {

bool writeBytes(std::FILE* stream, std::string_view utf8) {
    return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
}

#ifdef _WIN32
// The console behind the stream, or nothing when the stream goes elsewhere.
HANDLE consoleOf(std::FILE* stream) {
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    DWORD mode = 0;
    // GetConsoleMode fails for a file or pipe handle, which is how a console is told apart.
    if (handle == -1 || !::GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode)) return nullptr;
    return reinterpret_cast<HANDLE>(handle);
}

bool writeToConsole(HANDLE console, std::string_view utf8) {
    const int size = static_cast<int>(utf8.size());
    // The first call only measures the UTF-16 length; an empty text gives an empty string, and the
    // loop then writes nothing.
    std::wstring wide(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    for (size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        // A call that writes nothing counts as a failure, so the loop cannot spin forever.
        const DWORD want = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
        if (!::WriteConsoleW(console, wide.data() + done, want, &written, nullptr) || written == 0) {
            errno = EIO;
            return false;
        }
        done += written;
    }
    return true;
}
#endif

} // namespace

bool writeText(std::FILE* stream, std::string_view utf8) {
#ifdef _WIN32
    if (HANDLE console = consoleOf(stream)) {
        // What the stream still holds comes first.
        if (std::fflush(stream) != 0) return false;
        return writeToConsole(console, utf8);
    }
#endif
    return writeBytes(stream, utf8);
}

} // namespace belmora
