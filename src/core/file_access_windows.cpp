// File access on Windows.
#ifdef _WIN32

#include "core/file_access.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <io.h>
#include <sddl.h>

#include <algorithm>
#include <cerrno>
#include <random>

namespace yb::os {

namespace {

// The sentinel held in handle_ when no file is open; CreateFileW also returns it on failure, so
// every open below tests against it.
HANDLE invalid()
{
    return INVALID_HANDLE_VALUE;
}

// FormatMessageA allocates the text itself and returns its length in characters, so the string is
// built from n and the buffer is freed with LocalFree; a code with no system text becomes "error "
// plus the number.
std::string messageFor(DWORD code)
{
    char* text = nullptr;
    const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                         | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string out = n && text ? std::string(text, n) : "error " + std::to_string(code);
    if (text)
        ::LocalFree(text);
    // Trims the line ending and the final full stop, so "Access is denied.\r\n" becomes "Access is
    // denied" and reads well inside a longer message.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.'))
        out.pop_back();
    return out;
}

// File times count 100 ns steps from 1601; identities count nanoseconds
// from 1970.
int64_t nanosecondsSinceEpoch(const FILETIME& t)
{
    // The two 32-bit halves make one 64-bit tick count; subtracting the 1601-to-1970 gap in ticks
    // and multiplying by 100 gives nanoseconds, so a FILETIME equal to that constant yields 0.
    const int64_t ticks = (static_cast<int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return (ticks - 116444736000000000LL) * 100;
}

// Mirrors fromStat on POSIX: the volume serial plays st_dev, the joined file index plays st_ino,
// and a directory yields no identity, as a non-regular file does there.
std::optional<FileIdentity> identityOfHandle(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info {};
    if (!::GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    FileIdentity id;
    id.device = info.dwVolumeSerialNumber;
    id.fileNumber = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.size = static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    id.modifiedNanoseconds = nanosecondsSinceEpoch(info.ftLastWriteTime);
    return id;
}

// Lets other processes read, write, rename and delete the file while our handle is open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A failed query counts as "not a reparse point".
bool isReparsePoint(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info {};
    return ::GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Splits a 64-bit offset over the two DWORD fields: 0x100000010 gives Offset 0x10 and OffsetHigh
// 1.
OVERLAPPED at(uint64_t offset)
{
    OVERLAPPED where {};
    where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
}

// The current user's security identifier as text ("S-1-5-21-..."); empty
// when it cannot be had.
std::wstring currentUserSid()
{
    // Without a token there is no user to name, so an empty string is returned.
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    // The first call only reports the buffer size the TOKEN_USER record needs.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    std::wstring out;
    if (size && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        LPWSTR text = nullptr;
        if (::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
            out = text;
            ::LocalFree(text);
        }
    }
    // The error is saved across CloseHandle so the caller still sees why the lookup failed.
    const DWORD err = ::GetLastError();
    ::CloseHandle(token);
    ::SetLastError(err);
    return out;
}

} // namespace

File::~File()
{
    if (handle_ != invalid())
        ::CloseHandle(handle_);
}

// The moved-from object is left invalid, so its destructor closes nothing.
File::File(File&& other) noexcept : handle_(other.handle_)
{
    other.handle_ = invalid();
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        // The handle held before the move is closed first, so assigning over an open file does not
        // leak it.
        if (handle_ != invalid())
            ::CloseHandle(handle_);
        handle_ = other.handle_;
        other.handle_ = invalid();
    }
    return *this;
}

std::optional<File> File::openForReading(const std::filesystem::path& path)
{
    // Others may go on writing, renaming and deleting: the document notices
    // through the identity, as on other systems.
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == invalid())
        return std::nullopt;
    return File(h);
}

std::optional<File> File::openNoFollow(const std::filesystem::path& path)
{
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == invalid())
        return std::nullopt;
    return File(h);
}

std::optional<File> File::openForUpdateNoFollow(const std::filesystem::path& path)
{
    // Others may go on sharing it (a writer's rename over it, a removal);
    // a reparse point is opened as itself and then refused, as O_NOFOLLOW
    // refuses a link.
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == invalid())
        return std::nullopt;
    // The flag opened a link as itself; refusing it afterwards matches O_NOFOLLOW, and
    // lastErrorCode maps this error to 0.
    if (isReparsePoint(h)) {
        ::CloseHandle(h);
        ::SetLastError(ERROR_CANT_RESOLVE_FILENAME);
        return std::nullopt;
    }
    return File(h);
}

std::optional<File> File::createUnique(std::string& pattern, size_t randomLetters, size_t suffixLength)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The random letters and the suffix must fit inside the pattern, or no name can be made.
    if (pattern.size() < randomLetters + suffixLength)
        return std::nullopt;
    std::random_device seed;
    std::mt19937 rng(seed());
    // For "save-XXXXXX.tmp" with 6 letters and a 4-letter suffix: 15 - 4 - 6 = 5, so positions 5
    // to 10 are replaced and the caller's pattern holds the name that was made.
    const size_t first = pattern.size() - suffixLength - randomLetters;
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = 0; i < randomLetters; ++i)
            pattern[first + i] = kLetters[rng() % (sizeof kLetters - 1)];
        const std::filesystem::path name(pattern);
        // CREATE_NEW fails if the name exists, and the share mode keeps any other writer out while
        // the file is being filled.
        const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                       nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != invalid())
            return File(h);
        // Only a name clash is worth another try; any other error ends the search at once, and 100
        // clashes in a row give up.
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<File> File::cloneInstantly(const File&, const std::filesystem::path&)
{
    // Block cloning exists only on ReFS volumes, and wants a named file; the
    // document then reads the original and checks its identity instead.
    return std::nullopt;
}

bool File::isOpen() const
{
    return handle_ != invalid();
}

std::optional<File> File::duplicate() const
{
    // Both handles lead to one file object; its byte-range locks last until
    // the last of them is closed, as a flock lasts on POSIX systems.
    HANDLE copy = invalid();
    // DUPLICATE_SAME_ACCESS gives the copy the original's rights; the 0 access argument is then
    // ignored, and FALSE keeps the copy out of child processes.
    if (!::DuplicateHandle(::GetCurrentProcess(), handle_, ::GetCurrentProcess(), &copy, 0, FALSE,
                           DUPLICATE_SAME_ACCESS))
        return std::nullopt;
    return File(copy);
}

int64_t File::readAt(int64_t offset, char* out, size_t n) const
{
    size_t done = 0;
    while (done < n) {
        OVERLAPPED at {};
        // Each pass reads at the absolute offset plus what is already read, so the file pointer
        // plays no part in where bytes come from.
        const auto where = static_cast<uint64_t>(offset) + done;
        at.Offset = static_cast<DWORD>(where & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(where >> 32);
        // At most 1 GiB per call so the count fits a DWORD; a 3 GiB request takes three passes.
        const DWORD want = static_cast<DWORD>(std::min<size_t>(n - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(handle_, out + done, want, &got, &at)) {
            // The end of the file ends the loop, and the short count tells the caller where the
            // data ran out.
            if (::GetLastError() == ERROR_HANDLE_EOF)
                break;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return static_cast<int64_t>(done);
}

File::CopyEnd File::copyInSystem(const File& source, int64_t offset, int64_t n, int64_t& copied)
{
    // Windows copies ranges between files only through a buffer of ours.
    (void)source;
    (void)offset;
    (void)n;
    // copied is zeroed so the caller, on Unsupported, knows nothing was copied yet.
    copied = 0;
    return CopyEnd::Unsupported;
}

int64_t File::read(char* out, size_t n)
{
    DWORD got = 0;
    // Reads at the file pointer; a request over 1 GiB returns a short count, and the end of the
    // file gives 0.
    const DWORD want = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
    if (!::ReadFile(handle_, out, want, &got, nullptr))
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}

// Spans are filled one after the other through read(); a short read stops the loop, so spans of 10
// and 20 bytes with 10 then 5 bytes read return 15.
int64_t File::readScattered(const Span* spans, size_t count)
{
    int64_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        const int64_t got = read(spans[i].data, spans[i].size);
        // Bytes already read are reported rather than lost to a later error.
        if (got < 0)
            return total > 0 ? total : -1;
        total += got;
        if (static_cast<size_t>(got) < spans[i].size)
            break;
    }
    return total;
}

bool File::writeAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        if (!::WriteFile(handle_, bytes.data(), want, &wrote, nullptr))
            return false;
        // WriteFile may write less than asked; the loop resumes with the rest at the moved file
        // pointer.
        bytes.remove_prefix(wrote);
    }
    return true;
}

bool File::writeAt(int64_t offset, std::string_view bytes)
{
    auto where = static_cast<uint64_t>(offset);
    while (!bytes.empty()) {
        OVERLAPPED position = at(where);
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        // The OVERLAPPED offset places each chunk, and where moves by what was written, so a
        // partial write continues right after it.
        if (!::WriteFile(handle_, bytes.data(), want, &wrote, &position))
            return false;
        bytes.remove_prefix(wrote);
        where += wrote;
    }
    return true;
}

bool File::writeGatheredAt(int64_t offset, const std::string_view* pieces, size_t count)
{
    // WriteFileGather takes only whole pages of a file opened without
    // buffering, so the pieces go one after the other; a process killed
    // between them leaves a cut, as a write the system split does.
    for (size_t i = 0; i < count; ++i) {
        // Empty pieces write nothing; the offset still moves by each piece's size, keeping the
        // pieces back to back.
        if (!writeAt(offset, pieces[i]))
            return false;
        offset += static_cast<int64_t>(pieces[i].size());
    }
    return true;
}

bool File::resize(int64_t size)
{
    // Sets the end without moving the file pointer.
    FILE_END_OF_FILE_INFO end {};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    // Growing or shrinking goes through the handle's end-of-file information, so a later writeAll
    // continues where it was.
    return ::SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end);
}

std::optional<FileIdentity> File::identity() const
{
    return identityOfHandle(handle_);
}

bool File::isRegular() const
{
    BY_HANDLE_FILE_INFORMATION info {};
    // FILE_TYPE_DISK rules out pipes and consoles; directories and reparse points are then refused
    // by attribute.
    return ::GetFileType(handle_) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle_, &info)
        && !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

bool File::tryLock()
{
    OVERLAPPED whole {};
    // Offset 0 with a length of MAXDWORD in both halves covers the whole 64-bit range, so the lock
    // spans any size the file may reach.
    if (::LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
        return true;
    // A lock held by another is told apart from other failures, as flock's
    // EWOULDBLOCK tells it (see lastErrorCode()); ERROR_LOCK_VIOLATION
    // itself stands for reads and writes that a lock refused.
    if (::GetLastError() == ERROR_LOCK_VIOLATION || ::GetLastError() == ERROR_IO_PENDING)
        ::SetLastError(ERROR_LOCK_FAILED);
    return false;
}

bool File::takeModeOf(const std::filesystem::path&)
{
    // A new file takes the folder's access rules, as the old one did; the
    // read-only attribute was refused before the save began.
    return true;
}

bool File::flushToDisk()
{
    return ::FlushFileBuffers(handle_);
}

bool File::flushDataToDisk()
{
    // Windows has no flush of the data alone for an ordinary handle.
    return ::FlushFileBuffers(handle_);
}

bool File::close()
{
    if (handle_ == invalid())
        return true;
    const HANDLE h = handle_;
    handle_ = invalid();
    return ::CloseHandle(h);
}

std::string lastErrorText()
{
    return messageFor(::GetLastError());
}

int lastErrorCode()
{
    // Turns Windows errors into the errno values the shared code tests, such as EACCES for
    // mayWriteInPlace; any other error gives 0, which matches none of them.
    switch (::GetLastError()) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_NOT_FOUND:
        return ENOENT;
    case ERROR_PATH_NOT_FOUND:
        return ENOTDIR;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_LOCK_FAILED:
        return EWOULDBLOCK;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return 0;
    }
}

std::string outOfMemoryText()
{
    return messageFor(ERROR_NOT_ENOUGH_MEMORY);
}

std::string badFileText()
{
    return messageFor(ERROR_INVALID_HANDLE);
}

bool exists(const std::filesystem::path& path)
{
    // Any failure to read the attributes counts as the path not existing.
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isWritable(const std::filesystem::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // Only the read-only attribute is consulted here, not the access list.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& target)
{
    // MOVEFILE_REPLACE_EXISTING lets the new file take the target's name, and WRITE_THROUGH
    // returns only once the move is flushed.
    return ::MoveFileExW(from.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

void syncFolder(const std::filesystem::path&)
{
    // MOVEFILE_WRITE_THROUGH made the rename durable already.
}

bool removeFile(const std::filesystem::path& path)
{
    return ::DeleteFileW(path.c_str());
}

bool makePrivateFolder(const std::filesystem::path& folder)
{
    // A protected access list that lets the user alone in, inherited by
    // the files made inside, rather than whatever the parent passes on.
    const std::wstring user = currentUserSid();
    if (user.empty())
        return false;
    // Read as: a protected list (P) that grants (A) full file access (FA) to this user alone,
    // inherited by files and folders made inside (OICI).
    const std::wstring rules = L"D:P(A;OICI;FA;;;" + user + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(rules.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    SECURITY_ATTRIBUTES security {sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    const bool made = ::CreateDirectoryW(folder.c_str(), &security);
    // The error is saved across LocalFree so the caller sees why the folder could not be made.
    const DWORD err = ::GetLastError();
    ::LocalFree(descriptor);
    ::SetLastError(err);
    // A folder that already exists counts as success and keeps whatever rules it has.
    return made || err == ERROR_ALREADY_EXISTS;
}

std::optional<FileIdentity> identityOf(const std::filesystem::path& path)
{
    // Access 0 reads only metadata; FILE_FLAG_BACKUP_SEMANTICS lets a directory open too, which
    // identityOfHandle then turns into no identity.
    const HANDLE h = ::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                   nullptr);
    if (h == invalid())
        return std::nullopt;
    std::optional<FileIdentity> id = identityOfHandle(h);
    ::CloseHandle(h);
    return id;
}

std::optional<FileIdentity> identityOfDescriptor(int fd)
{
    const intptr_t h = ::_get_osfhandle(fd);
    // _get_osfhandle returns -1 for a descriptor that is not open.
    if (h == -1)
        return std::nullopt;
    return identityOfHandle(reinterpret_cast<HANDLE>(h));
}

std::optional<FileIdentity> identityNoFollow(const std::filesystem::path& path)
{
    const HANDLE h = ::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == invalid())
        return std::nullopt;
    std::optional<FileIdentity> id;
    // A reparse point gets no identity, as lstat of a link yields a non-regular file on POSIX.
    if (!isReparsePoint(h))
        id = identityOfHandle(h);
    ::CloseHandle(h);
    return id;
}

bool mayWriteInPlace(const std::filesystem::path& path, int code)
{
    // EACCES is what lastErrorCode gives for denied access, sharing violations and lock violations
    // alike.
    if (code != EACCES)
        return false;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES
        && !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

bool writeInPlace(const std::filesystem::path& path, std::string_view bytes)
{
    // OPEN_EXISTING without truncation keeps the old text until it is overwritten; sharing read
    // access only keeps other writers out meanwhile.
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == invalid())
        return false;
    // The error is saved across CloseHandle so lastErrorText reports the failed step, not the
    // close.
    const auto fail = [&] {
        const DWORD err = ::GetLastError();
        ::CloseHandle(h);
        ::SetLastError(err);
        return false;
    };
    LARGE_INTEGER end {};
    end.QuadPart = static_cast<LONGLONG>(bytes.size());
    // A fresh handle starts at offset 0, so the bytes overwrite the file from its start, in chunks
    // of at most 1 GiB.
    while (!bytes.empty()) {
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        if (!::WriteFile(h, bytes.data(), want, &wrote, nullptr))
            return fail();
        bytes.remove_prefix(wrote);
    }
    // Moving to the new length and setting the end cuts off any old tail: an old 100-byte file
    // given 60 bytes ends at 60. Then the data is flushed before the close.
    if (!::SetFilePointerEx(h, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(h) || !::FlushFileBuffers(h))
        return fail();
    return ::CloseHandle(h);
}

} // namespace yb::os

#endif // _WIN32
