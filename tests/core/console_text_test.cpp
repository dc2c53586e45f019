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

TEST(ConsoleText, AConsoleGetsUtf16AndAFileTheBytes) {
    const std::string text = "Åtkomst nekad: ändra rättigheterna.";
    if (!::AllocConsole()) GTEST_SKIP() << "no console can be made here";
    struct Freed {
        ~Freed() { ::FreeConsole(); }
    } freed;
    HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, console);
    // As the program's standard output is: a binary stream over the console's handle.
    std::FILE* stream = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(console), _O_WRONLY | _O_BINARY), "wb");
    ASSERT_NE(nullptr, stream);
    ::SetConsoleOutputCP(1252);
    CONSOLE_SCREEN_BUFFER_INFO at{};
    ASSERT_TRUE(::GetConsoleScreenBufferInfo(console, &at));
    ASSERT_TRUE(writeText(stream, text));
    std::fflush(stream);
    std::wstring shown(29, L'\0');
    DWORD read = 0;
    ASSERT_TRUE(::ReadConsoleOutputCharacterW(console, shown.data(), static_cast<DWORD>(shown.size()),
                                              at.dwCursorPosition, &read));
    EXPECT_EQ(L"Åtkomst nekad: ändra rättighe", shown);
    std::fclose(stream);

    TempDir dir;
    std::FILE* file = _wfopen(nativePath(dir.file("ut.txt")).c_str(), L"wb");
    ASSERT_NE(nullptr, file);
    EXPECT_TRUE(writeText(file, text));
    std::fclose(file);
    EXPECT_EQ(text, dir.read("ut.txt"));
}

} // namespace
} // namespace belmora::testing
#endif
