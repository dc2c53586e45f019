/*
 * Creates lock files and tells this process, computer, user and local time through the Windows
 * API. createLockFile writes the lock's text into a hidden temporary file that only it can open,
 * flushes and closes it, then moves it to the lock's name without replacing, so the name appears
 * only with its whole text. Handle and DeleteOnExit are guards: the temporary is deleted on every
 * way out, and after a successful move nothing is left under its name. A process is known by its
 * id and its creation time, which processRuns compares to tell apart an id that Windows has given
 * again.
 */
#include "platform/file_lock.h"

#include <windows.h>

#include <ctime>
#include <random>

#include "platform/errors.h"
#include "platform/file_io.h"

namespace belmora {

namespace {

// GetLastError is read here, so this must be called straight after the failing call, before
// another call can change the last error.
[[noreturn]] void failWithLastError(const std::string& path) {
    throw IoError(path, windowsErrorReason(::GetLastError()));
}

// CreateFileW fails with INVALID_HANDLE_VALUE and OpenProcess fails with nullptr, so both count as
// no handle and neither is closed.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now, so that the file can be renamed.
    bool close() {
        const bool closed = ::CloseHandle(handle_) != 0;
        // Cleared so that the destructor does not close the handle a second time.
        handle_ = nullptr;
        return closed;
    }

private:
    HANDLE handle_;
};

class DeleteOnExit {
public:
    explicit DeleteOnExit(std::wstring path) : path_(std::move(path)) {}
    ~DeleteOnExit() { ::DeleteFileW(path_.c_str()); }
    DeleteOnExit(const DeleteOnExit&) = delete;
    DeleteOnExit& operator=(const DeleteOnExit&) = delete;

private:
    std::wstring path_;
};

// The first call asks for the size including the terminating zero, so a size of 1 or less means an
// empty name or a failed conversion; for L"PC" the size is 3, and the string is cut back to 2.
std::string narrow(const wchar_t* utf16) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, utf16, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16, -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<size_t>(size - 1));
    return out;
}

uint64_t creationTimeOf(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    // A zero result stands for an unknown start, which processRuns matches with any start.
    return (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

} // namespace

bool createLockFile(const std::string& lockPath, const std::string& text) {
    std::random_device random;
    const std::wstring target = nativePath(lockPath).wstring();
    const std::wstring temporary =
        nativePath(temporaryLockFileFor(lockPath, ::GetCurrentProcessId(), random())).wstring();
    // Share mode 0 keeps other openers out while the text is written, and CREATE_NEW fails instead
    // of reusing a name that is already there.
    Handle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) failWithLastError(lockPath);
    DeleteOnExit removeTemporary(temporary);
    DWORD written = 0;
    // A short write, a failed flush and a failed close all throw; the handle is closed before the
    // move, as the open file would stand in the way of the rename.
    if (!::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size() || !::FlushFileBuffers(file.get()) || !file.close())
        failWithLastError(lockPath);
    // Without MOVEFILE_REPLACE_EXISTING the complete file takes the lock's name only if it is free.
    if (::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD code = ::GetLastError();
    // Either code means the lock's name is already taken.
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return false;
    throw IoError(lockPath, windowsErrorReason(code));
}

ProcessIdentity thisProcess() {
    return {static_cast<int64_t>(::GetCurrentProcessId()), creationTimeOf(::GetCurrentProcess())};
}

bool processRuns(const ProcessIdentity& process) {
    // Windows process ids are DWORDs, so any larger id cannot be one.
    if (process.id <= 0 || process.id > 0xFFFFFFFFLL) return false;
    Handle handle(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process.id)));
    // A process of another user that this one may not look at still runs.
    if (!handle.valid()) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    // An exited process can still be opened while something holds it, and then its exit code is no
    // longer STILL_ACTIVE.
    if (!::GetExitCodeProcess(handle.get(), &exitCode) || exitCode != STILL_ACTIVE) return false;
    const uint64_t startedNow = creationTimeOf(handle.get());
    // An unknown start time on either side matches, so such a process is judged by its id alone.
    return process.started == 0 || startedNow == 0 || startedNow == process.started;
}

std::string thisComputer() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    // In and out: the buffer's size in characters, then the name's length without its terminating
    // zero.
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!::GetComputerNameW(name, &size)) return "";
    return narrow(name);
}

std::string thisUser() {
    wchar_t name[256] = {};
    // GetEnvironmentVariableW returns 0 when USERNAME is unset and the size it would need (256 or
    // more) when the value does not fit, so only 1 to 255 is a name.
    const DWORD length = ::GetEnvironmentVariableW(L"USERNAME", name, 256);
    if (length > 0 && length < 256) return narrow(name);
    DWORD size = 256;
    if (::GetUserNameW(name, &size)) return narrow(name);
    return "";
}

LocalTime localTimeOf(int64_t secondsSince1970) {
    const __time64_t t = secondsSince1970;
    tm local{};
    ::_localtime64_s(&local, &t);
    // tm counts years from 1900 and months from 0: tm_year 100 and tm_mon 0 become year 2000,
    // month 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

} // namespace belmora
