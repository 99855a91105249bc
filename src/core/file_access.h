// The one place where the core meets the operating system's files: opening,
// reading at an offset, a file's identity, locking, flushing to disk and the
// crash-safe replace of one file by another. Plain C++, no Qt.
//
// Everything else in src/core (whole-file reading, crash-safe saving, the
// text buffer's lazy reads of an opened file) goes through this header, so
// that the core builds on POSIX systems (file_access_posix.cpp) and on
// Windows (file_access_windows.cpp) alike; each of the two compiles to
// nothing on the other system.
//
// Errors come back as the system's text for them (systemErrorText), for the
// caller to put into a FileError.
#pragma once

#include "core/file_identity.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace yb::os {

// A file held open. Moves, never copies; closed when it goes.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing file for reading; nothing (and lastError() tells
    // why) when that fails. Several threads may read an opened file at once.
    static std::optional<File> openForReading(const std::filesystem::path& path);
    // Opens an existing file for reading without following a symbolic link;
    // for looking at leftover temporary files.
    static std::optional<File> openNoFollow(const std::filesystem::path& path);
    // Opens an existing file for reading and writing without following a
    // symbolic link (a link planted in a private folder leads nowhere).
    static std::optional<File> openForUpdateNoFollow(const std::filesystem::path& path);
    // Makes a new file from `pattern`, whose run of `randomLetters` 'X'
    // characters just before the last `suffixLength` characters is replaced
    // by random letters or digits. The file is new (never an existing one),
    // readable and writable by its owner only. On success `pattern` holds
    // the name made.
    static std::optional<File> createUnique(std::string& pattern, size_t randomLetters, size_t suffixLength);
    // A private copy of `original` that shares its storage, made instantly,
    // where the file system can clone a file (reflinks); it has no name in
    // any folder and disappears when closed. Nothing where it cannot.
    static std::optional<File> cloneInstantly(const File& original, const std::filesystem::path& folder);

    bool isOpen() const;
    // Another handle on the same open file, sharing its lock, that stays
    // open when this one is closed; nothing on an error.
    std::optional<File> duplicate() const;

    // Reads up to n bytes at `offset`; fewer only at the end of the file.
    // -1 on an error (see lastError()). Does not move a position: threads
    // may read at once.
    int64_t readAt(int64_t offset, char* out, size_t n) const;
    // Reads the next bytes; 0 at the end; -1 on an error.
    int64_t read(char* out, size_t n);
    // Reads the next bytes into several places in turn, in one call where
    // the system can; the number read, 0 at the end, -1 on an error.
    struct Span {
        char* data;
        size_t size;
    };
    int64_t readScattered(const Span* spans, size_t count);
    // Writes all bytes; false on an error.
    bool writeAll(std::string_view bytes);
    // Writes all bytes at `offset`; false on an error. Does not move a
    // position.
    bool writeAt(int64_t offset, std::string_view bytes);
    // Writes the pieces one after the other from `offset`, all of them, in
    // one call where the system can (so a killed process leaves the whole
    // of them or a cut); false on an error.
    bool writeGatheredAt(int64_t offset, const std::string_view* pieces, size_t count);
    // Cuts the file to `size` bytes (or makes it longer with zeros); false
    // on an error.
    bool resize(int64_t size);

    // How copyInSystem ended.
    enum class CopyEnd {
        Done,        // all n bytes copied
        SourceEnded, // the source has no more bytes at the offset reached
        Unsupported, // the system cannot copy between these two files
        Failed,      // an error (see lastError())
    };
    // Appends bytes [offset, offset + n) of `source` at this file's
    // position, copied by the system without passing through this process
    // (copy_file_range on Linux, which also shares extents where the file
    // system can). `copied` tells how many bytes were appended, also when
    // the copy stops early; after Unsupported the caller copies the rest
    // itself (another file system, an old kernel, Windows).
    CopyEnd copyInSystem(const File& source, int64_t offset, int64_t n, int64_t& copied);

    // What the open file is now (device, file number, size, modification
    // time); nothing when it cannot be looked at.
    std::optional<FileIdentity> identity() const;
    bool isRegular() const;

    // An exclusive lock on the whole file, without waiting, held until the
    // last handle on the open file (see duplicate()) is closed or the
    // process ends; false when another holds it (lastErrorCode() is then
    // EWOULDBLOCK) or the file system has none. Advisory on POSIX systems;
    // on Windows others can neither read nor write the file meanwhile.
    bool tryLock();
    // Gives the file the owner (where allowed) and permissions of the file
    // at `model`, or the default permissions for a new file when there is
    // none. False on an error other than a refusal of the change itself.
    bool takeModeOf(const std::filesystem::path& model);
    // Data and size on disk; false on an error.
    bool flushToDisk();
    // Data and size on disk, other facts about the file (its times) where
    // the system lets them wait; false on an error.
    bool flushDataToDisk();
    // Closes now; false when closing reported an error (a write the
    // system had still to do failed).
    bool close();

#ifdef _WIN32
    using Handle = void*;
#else
    using Handle = int;
#endif
    Handle handle() const { return handle_; }

private:
    explicit File(Handle h) : handle_(h) {}
#ifdef _WIN32
    Handle handle_ = reinterpret_cast<Handle>(-1);
#else
    Handle handle_ = -1;
#endif
};

// The system's text for the last error of a call on this thread.
std::string lastErrorText();
// The same error as its errno value (on Windows the common causes mapped to
// theirs), so the program can tell it in its own words; 0 where none fits.
int lastErrorCode();
// The system's text for "not enough memory", "bad file", and "the file
// changed" errors, for errors the core finds itself.
std::string outOfMemoryText();
std::string badFileText();

// Whether a file exists at `path` (any kind), and whether it may be written.
bool exists(const std::filesystem::path& path);
bool isWritable(const std::filesystem::path& path);

// Replaces `target` by `from` in one step: `target` is either the old file
// or the new one, whole, also when the machine stops. False on an error.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& target);
// Makes the folder's entries (a rename just done) durable where it can.
void syncFolder(const std::filesystem::path& folder);
// Removes the file; false on an error.
bool removeFile(const std::filesystem::path& path);
// Makes the folder (its parent must exist), readable and writable by the
// user alone; true also when something of that name exists already. False
// on an error.
bool makePrivateFolder(const std::filesystem::path& folder);

// Whether a save that could not make its temporary file beside `path`
// (lastErrorCode() was `code`) may write over the file itself instead: only
// when the folder's permissions are what stands in the way and `path` is a
// regular file that may be written. A new file, a full disk or a read-only
// file system are errors as before.
bool mayWriteInPlace(const std::filesystem::path& path, int code);
// Writes `bytes` over the regular file at `path` itself: room for a longer
// text reserved first (so a full disk stops before the file is touched),
// then written, cut to the new length and flushed. Not crash-safe. False on
// an error (lastErrorCode() tells which).
bool writeInPlace(const std::filesystem::path& path, std::string_view bytes);

// The file's identity by name, following links; nothing when it does not
// exist, is no regular file or cannot be looked at.
std::optional<FileIdentity> identityOf(const std::filesystem::path& path);
// The same for a C runtime descriptor.
std::optional<FileIdentity> identityOfDescriptor(int fd);
// The identity of what `path` names itself, a symbolic link not followed;
// nothing when that is no regular file (a link is none) or cannot be looked at.
std::optional<FileIdentity> identityNoFollow(const std::filesystem::path& path);

} // namespace yb::os
