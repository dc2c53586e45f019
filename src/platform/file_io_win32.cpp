#include "platform/file_io.h"

#include <windows.h>

#include <cerrno>
#include <optional>
#include <random>
#include <utility>

#include "platform/errors.h"
#include "platform/file_io_system.h"

namespace fs = std::filesystem;

namespace belmora {

using file_system::hex;

namespace {

constexpr const char* kHeldByAnotherProgram =
    "Filen är öppen i ett annat program och kan inte ersättas nu. Stäng det programmet och spara igen.";

[[noreturn]] void fail(const std::string& path, DWORD code) {
    throw IoError(path, windowsErrorReason(code));
}

[[noreturn]] void failWithLastError(const std::string& path) {
    fail(path, ::GetLastError());
}

[[noreturn]] void refuseToRead(const std::string& path, const std::string& reason) {
    throw IoError(path, reason);
}

// The system takes names in UTF-16; the program keeps them in UTF-8.
std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    std::wstring out(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), static_cast<int>(out.size()));
    return out;
}

std::string narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int size = static_cast<int>(utf16.size());
    std::string out(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    return out;
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) ::CloseHandle(handle_);
    }
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
    HANDLE handle_;
};

// ERROR_DISK_QUOTA_EXCEEDED, which mingw's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// True when another program has the file open, whatever it lets others do: a handle that
// allows deleting (share modes 5 and 7) still stops a rename over the file.
bool heldByAnotherProgram(const std::wstring& path) {
    Handle alone(::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (alone.valid()) return false;
    const DWORD code = ::GetLastError();
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

// A virus scanner or an indexer holds a file for a moment: such a hold is waited out before
// the file counts as held by another program. True when the file is free.
bool waitUntilFree(const std::wstring& path) {
    constexpr DWORD kMomentMs = 2000, kStepMs = 100;
    for (DWORD waited = 0; heldByAnotherProgram(path); waited += kStepMs) {
        if (waited >= kMomentMs) return false;
        ::Sleep(kStepMs);
    }
    return true;
}

// Opens an existing file or directory only to look at it.
Handle openToLookAt(const std::wstring& path) {
    return Handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

uint64_t sizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// A directory, a device or a pipe would block the reader, read without end or make no sense
// as a material file; so would a file of gigabytes.
void refuseUnlessReadable(const std::string& path, HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) != FILE_TYPE_DISK)
        refuseToRead(path, "Det är ingen vanlig fil (utan en enhet, en namngiven pipe eller en socket) och läses inte.");
    if (!::GetFileInformationByHandle(file, &info)) failWithLastError(path);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) throw IoError(path, systemErrorReason(EISDIR));
    if (sizeOf(info) > static_cast<uint64_t>(kMaxReadableFileSize))
        refuseToRead(path, "Filen är större än 1 GiB och läses inte.");
}

// Reads up to n bytes; fewer only at the end of the file (or of a pipe's input).
size_t readUpTo(HANDLE file, char* into, size_t n, const std::string& path) {
    size_t done = 0;
    while (done < n) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(n - done, 1u << 30));
        if (!::ReadFile(file, into + done, want, &got, nullptr)) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) break;
            fail(path, code);
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

// The temporary file until it has taken the target's place: on every other way out it is
// removed or, where that fails, emptied, so that no copy of the bytes stays behind.
class TemporaryFile {
public:
    TemporaryFile(Handle file, std::wstring path) : file_(std::move(file)), path_(std::move(path)) {}
    TemporaryFile(TemporaryFile&& other) noexcept
        : file_(std::move(other.file_)), path_(std::exchange(other.path_, {})) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) discard();
    }

    HANDLE handle() const { return file_.get(); }
    // Opened for this writer alone, the file is locked until it is closed.
    void close(const std::string& pathForMessage) {
        if (!::CloseHandle(file_.release())) failWithLastError(pathForMessage);
    }
    void replace(const std::wstring& target, const std::string& pathForMessage) {
        while (!::MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD code = ::GetLastError();
            // Opened by another program since it was looked at: waited out once, as there.
            const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
                              (code == ERROR_ACCESS_DENIED && heldByAnotherProgram(target));
            if (!held) fail(pathForMessage, code);
            if (waited_ || !waitUntilFree(target)) throw IoError(pathForMessage, kHeldByAnotherProgram);
            waited_ = true;
        }
        path_.clear();
    }

private:
    void discard() noexcept {
        if (file_.valid()) ::CloseHandle(file_.release());
        if (::DeleteFileW(path_.c_str())) return;
        // Nothing more can be done on the way out of a failure.
        Handle emptied(::CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr));
        static_cast<void>(emptied);
    }

    Handle file_;
    std::wstring path_; // empty once it replaced the target
    bool waited_ = false;
};

// Refused before anything is written: a directory, a read-only file, and a file another program
// holds open so that it cannot be replaced.
void refuseUnlessReplaceable(const std::wstring& target, const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND) return;
        if (code == ERROR_PATH_NOT_FOUND) throw IoError(path, "Katalogen finns inte.");
        fail(path, code);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw IoError(path, systemErrorReason(EISDIR));
    if (attributes & FILE_ATTRIBUTE_READONLY) fail(path, ERROR_ACCESS_DENIED);
    if (!waitUntilFree(target)) throw IoError(path, kHeldByAnotherProgram);
    Handle probe(::CreateFileW(target.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (probe.valid()) {
        if (::GetFileType(probe.get()) != FILE_TYPE_DISK)
            throw IoError(path, "Det är ingen vanlig fil (utan en enhet, en namngiven pipe eller en socket) och ersätts inte.");
        return;
    }
    const DWORD code = ::GetLastError();
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) throw IoError(path, kHeldByAnotherProgram);
    fail(path, code);
}

void refuseUnlessDirectory(const std::wstring& dir, const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(dir.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) throw IoError(path, "Katalogen finns inte.");
        fail(path, code);
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) fail(path, ERROR_DIRECTORY);
}

// 100-nanosecond ticks since 1601 to nanoseconds since 1970.
int64_t nanosecondsOf(const FILETIME& time) {
    constexpr int64_t kTicksFrom1601To1970 = 116444736000000000LL;
    const int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    return (ticks - kTicksFrom1601To1970) * 100;
}

FileIdentity identityOf(HANDLE file, const std::string& pathForMessage) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info)) failWithLastError(pathForMessage);
    return {info.dwVolumeSerialNumber, (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
            sizeOf(info), nanosecondsOf(info.ftLastWriteTime), 0};
}

} // namespace

std::string windowsErrorReason(unsigned long code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND: return "Filen finns inte.";
    case ERROR_PATH_NOT_FOUND: return "Sökvägen finns inte.";
    case ERROR_ACCESS_DENIED: return "Åtkomst nekad.";
    case ERROR_WRITE_PROTECT: return "Disken är skrivskyddad.";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "Disken är full.";
    case kDiskQuotaExceeded: return "Diskutrymmet är slut.";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return "Filen är öppen i ett annat program.";
    case ERROR_FILENAME_EXCED_RANGE: return "Filnamnet är för långt.";
    case ERROR_INVALID_NAME: return "Filnamnet är ogiltigt.";
    case ERROR_DIRECTORY: return "En del av sökvägen är ingen katalog.";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "Filen finns redan.";
    case ERROR_NOT_SAME_DEVICE: return "Filen kan inte flyttas till ett annat filsystem.";
    case ERROR_TOO_MANY_OPEN_FILES: return "För många öppna filer.";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "Minnet räcker inte.";
    case ERROR_NOT_READY: return "Enheten är inte klar.";
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR: return "Nätverksresursen går inte att nå.";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE: return "Fel vid läsning eller skrivning på disken.";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return "Mottagaren har stängt utdata.";
    case ERROR_INVALID_HANDLE: return "Filen är inte öppen för åtgärden.";
    default: return "Okänt systemfel (Windows felkod " + std::to_string(code) + ").";
    }
}

std::string readFileOrPipe(const std::string& path) {
    if (path != "-") return readWholeFile(path);
    const std::string name = "standard in";
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE || input == nullptr) fail(name, ERROR_INVALID_HANDLE);
    std::string bytes;
    size_t done = 0;
    do {
        if (done > static_cast<size_t>(kMaxReadableFileSize))
            refuseToRead(name, "Indata är större än 1 GiB och läses inte.");
        bytes.resize(done + 65536);
        const size_t got = readUpTo(input, bytes.data() + done, 65536, name);
        done += got;
        if (got < 65536) break;
    } while (true);
    bytes.resize(done);
    return bytes;
}

void refuseUnlessMaterialFile(const std::string& path) {
    const std::wstring name = wide(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw IoError(path, systemErrorReason(EISDIR));
    Handle file = openToLookAt(name);
    if (file.valid()) refuseUnlessReadable(path, file.get());
}

bool canCreateFilesIn(const std::string& directory) {
    std::random_device rd;
    const std::wstring probe = (nativePath(directory) / wide(std::string(kTemporaryFilePrefix) + "probe-" +
                                                             std::to_string(::GetCurrentProcessId()) + "-" + hex(rd(), 8)))
                                   .wstring();
    // Removed as its handle closes; a directory that lets files be created but not deleted
    // would fail the save's rename as well.
    Handle file(::CreateFileW(probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return file.valid();
}

void deleteFile(const std::string& path) {
    const std::wstring name = wide(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) fail(path, ERROR_ACCESS_DENIED);
    if (!::DeleteFileW(name.c_str())) failWithLastError(path);
}

namespace file_system {

ReadableFile::ReadableFile(const std::string& path) : handle_(0), path_(path) {
    const std::wstring name = wide(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) failWithLastError(path);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw IoError(path, systemErrorReason(EISDIR));
    Handle file(::CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr));
    if (!file.valid()) failWithLastError(path);
    refuseUnlessReadable(path, file.get());
    identity_ = identityOf(file.get(), path);
    handle_ = reinterpret_cast<std::intptr_t>(file.release());
}

FileIdentity ReadableFile::identityNow() const {
    return identityOf(reinterpret_cast<HANDLE>(handle_), path_);
}

// Any program that may write a file's attributes can set every one of its times, the change
// time too, so no time proves that the bytes are as they were: they are always hashed.
bool ReadableFile::identityVouchesFromNow() const {
    return false;
}

ReadableFile::~ReadableFile() {
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

size_t ReadableFile::readUpTo(char* into, size_t n) {
    return belmora::readUpTo(reinterpret_cast<HANDLE>(handle_), into, n, path_);
}

void ReadableFile::seek(uint64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(reinterpret_cast<HANDLE>(handle_), to, nullptr, FILE_BEGIN)) failWithLastError(path_);
}

FileMapping::FileMapping(const ReadableFile& file, size_t size) : size_(size) {
    Handle section(::CreateFileMappingW(reinterpret_cast<HANDLE>(file.handle_), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!section.valid()) failWithLastError(file.path_);
    // The view keeps the section, whose handle may go.
    const void* view = ::MapViewOfFile(section.get(), FILE_MAP_READ, 0, 0, size);
    if (!view) failWithLastError(file.path_);
    data_ = static_cast<const char*>(view);
}

FileMapping::~FileMapping() {
    ::UnmapViewOfFile(data_);
}

bool isMissing(const std::string& path) {
    if (::GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD code = ::GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

bool isNamedPipe(const std::string&) {
    return false;
}

FileIdentity identityAt(const std::string& path) {
    Handle file = openToLookAt(wide(path));
    if (!file.valid()) failWithLastError(path);
    return identityOf(file.get(), path);
}

void writeAll(std::intptr_t handle, std::string_view bytes, uint64_t, const std::string& pathForMessage) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!::WriteFile(reinterpret_cast<HANDLE>(handle), bytes.data() + done, want, &written, nullptr))
            failWithLastError(pathForMessage);
        done += written;
    }
}

// The target and its directory as the system names them, and the temporary file.
struct Replacement::Parts {
    std::string path; // as the caller named it, for messages
    fs::path target;
    std::wstring directory;
    std::string directoryUtf8;
    std::optional<TemporaryFile> temporary;
};

Replacement::Replacement(const std::string& path) : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    p.path = path;
    p.target = nativePath(path);
    p.directory = p.target.parent_path().wstring();
    // "C:x.trm" lies in drive C's current directory, "C:." (not "C:\", the drive's root).
    if (p.directory.empty() || p.directory == p.target.root_name().wstring()) p.directory += L".";
    p.directoryUtf8 = narrow(p.directory);
    refuseUnlessDirectory(p.directory, path);
    refuseUnlessReplaceable(p.target.wstring(), path);
}

Replacement::~Replacement() = default;

const std::string& Replacement::directory() const {
    return parts_->directoryUtf8;
}

std::string Replacement::targetName() const {
    return utf8Of(parts_->target.filename());
}

// Opened for this writer alone, the file is locked until it is closed.
bool Replacement::createTemporary(const std::string& name) {
    Parts& p = *parts_;
    std::wstring path = p.directory + L"\\" + wide(name);
    Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return false;
        fail(p.path, code);
    }
    p.temporary.emplace(std::move(file), std::move(path));
    return true;
}

std::intptr_t Replacement::temporaryHandle() const {
    return reinterpret_cast<std::intptr_t>(parts_->temporary->handle());
}

void Replacement::finishTemporary() {
    if (!::FlushFileBuffers(parts_->temporary->handle())) failWithLastError(parts_->path);
    parts_->temporary->close(parts_->path);
}

void Replacement::renameOverTarget() {
    parts_->temporary->replace(parts_->target.wstring(), parts_->path);
}

FileStamp Replacement::stampOfWritten(uint64_t hash) const {
    return {identityAt(parts_->path), hash, false};
}

// The rename was written through to the disk before it returned.
void Replacement::syncDirectory() const {}

// The writer opens its temporary file for itself alone. A link is left: removing through it
// would remove the file it points to.
bool removeUnlessHeld(const std::string& path) {
    const std::wstring name = wide(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return false;
    // Removed as its handle closes, and only when nobody else has it open.
    Handle stale(::CreateFileW(name.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return stale.valid();
}

} // namespace file_system

void InputDocument::endQuietlyWhenCutShort() {}

bool sameFile(const std::string& a, const std::string& b) {
    Handle first = openToLookAt(wide(a));
    Handle second = openToLookAt(wide(b));
    BY_HANDLE_FILE_INFORMATION one{}, other{};
    return first.valid() && second.valid() && ::GetFileInformationByHandle(first.get(), &one) &&
           ::GetFileInformationByHandle(second.get(), &other) && one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
           one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

fs::path nativePath(const std::string& utf8) {
    return fs::path(wide(utf8));
}

std::string utf8Of(const fs::path& path) {
    return narrow(path.wstring());
}

} // namespace belmora
