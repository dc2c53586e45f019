// Text for a person reaches a Windows console as UTF-16, so that å, ä and ö are readable
// whatever the console's code page; redirected, the same text stays UTF-8 bytes.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "platform/console_text.h"
#include "platform/file_io.h"
#include "workspace_fixture.h"

namespace belmora::testing {
namespace {

const std::string kText = "Åtkomst nekad: ändra rättigheterna.";

TEST(ConsoleText, RedirectedTextKeepsItsBytes) {
    TempDir dir;
    std::FILE* file = _wfopen(nativePath(dir.file("ut.txt")).c_str(), L"wb");
    ASSERT_NE(nullptr, file);
    EXPECT_TRUE(writeText(file, kText));
    std::fclose(file);
    EXPECT_EQ(kText, dir.read("ut.txt"));
}

TEST(ConsoleText, AConsoleShowsTheLettersWhateverItsCodePage) {
    // A console of its own, whatever the test was started with.
    ::FreeConsole();
    if (!::AllocConsole()) GTEST_SKIP() << "no console can be made here";
    struct Freed {
        ~Freed() { ::FreeConsole(); }
    } freed;
    HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO at{};
    // A headless wine makes a console without a screen to read back.
    if (console == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(console, &at))
        GTEST_SKIP() << "this console has no screen to read back";
    // As the program's standard output is: a binary stream over the console's handle.
    std::FILE* stream = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(console), _O_WRONLY | _O_BINARY), "wb");
    ASSERT_NE(nullptr, stream);
    ::SetConsoleOutputCP(1252);
    ASSERT_TRUE(writeText(stream, kText));
    std::fflush(stream);
    std::wstring shown(29, L'\0');
    DWORD read = 0;
    ASSERT_TRUE(::ReadConsoleOutputCharacterW(console, shown.data(), static_cast<DWORD>(shown.size()),
                                              at.dwCursorPosition, &read));
    EXPECT_EQ(L"Åtkomst nekad: ändra rättighe", shown);
    std::fclose(stream);
}

} // namespace
} // namespace belmora::testing
#endif
