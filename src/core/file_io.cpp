// Whole-file reading and crash-safe writing, over the system's file calls
// (file_access.h).
#include "core/file_io.h"

#include "core/file_access.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>

namespace yb {

namespace {

// The file a save should replace: a symbolic link is followed, so saving
// through it updates the file it points to instead of replacing the link.
std::filesystem::path resolveTarget(const std::filesystem::path& path)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
        std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
        if (!ec)
            return target;
    }
    return path;
}

std::filesystem::path folderOf(const std::filesystem::path& path)
{
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The last system error as a FileError, taken before anything else can
// change it.
FileError lastSystemError(FileError::Kind kind, const std::filesystem::path& path)
{
    return FileError(kind, path, os::lastErrorCode(), os::lastErrorText());
}

// Throws after removing the temporary file; the target is left untouched.
[[noreturn]] void removeAndThrow(os::File& file, std::filesystem::path& tmp, const FileError& error)
{
    file.close();
    if (!tmp.empty())
        os::removeFile(tmp);
    tmp.clear();
    throw error;
}

constexpr std::string_view kTempMarker = ".yamabuki-save-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr size_t kRandomLetters = 6; // as mkostemps makes them

bool isTempLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Removes temporary files that saves of `fileName` in `folder` left behind
// when they were killed. A save that is still running holds a lock on its
// file, so it is left alone; so is anything that is not a regular file.
void removeLeftoverTemps(const std::filesystem::path& folder, const std::string& fileName)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isSaveTempName(name, fileName))
            continue;
        const std::filesystem::path candidate = folder / name;
        std::optional<os::File> file = os::File::openNoFollow(candidate);
        if (!file)
            continue;
        if (file->isRegular() && file->tryLock())
            os::removeFile(candidate);
    }
}

} // namespace

FileError::FileError(Kind kind, std::filesystem::path path, int code)
    : FileError(kind, std::move(path), code, std::string(std::strerror(code)))
{
}

FileError::FileError(Kind kind, std::filesystem::path path, int code, std::string reason)
    : FileError(kind, std::move(path), std::move(reason))
{
    code_ = code;
}

FileError::FileError(Kind kind, std::filesystem::path path, std::string reason)
    : std::runtime_error(path.string() + ": " + reason)
    , kind_(kind)
    , path_(std::move(path))
    , reason_(std::move(reason))
{
}

std::string readWholeFile(const std::filesystem::path& path)
{
    std::optional<os::File> file = os::File::openForReading(path);
    if (!file)
        throw lastSystemError(FileError::Kind::Open, path);
    std::string bytes;
    if (const std::optional<FileIdentity> id = file->identity())
        bytes.reserve(static_cast<size_t>(id->size));
    char chunk[65536];
    for (;;) {
        const int64_t n = file->read(chunk, sizeof chunk);
        if (n < 0)
            throw lastSystemError(FileError::Kind::Open, path);
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return bytes;
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path)
    : path_(resolveTarget(path))
{
    // Replacing the file by rename would get past a write-protected file;
    // such a file is refused as if it were written in place.
    if (os::exists(path_) && !os::isWritable(path_))
        throw lastSystemError(FileError::Kind::Create, path_);
    const std::string name = path_.filename().string();
    // Leftovers go first: on a nearly full disk they may be what stands in
    // the way of this save.
    removeLeftoverTemps(folderOf(path_), name);
    std::string pattern = (folderOf(path_) / (saveTempStem(name) + std::string(kTempMarker)
                                                + std::string(kRandomLetters, 'X') + std::string(kTempSuffix)))
                              .string();
    std::optional<os::File> file = os::File::createUnique(pattern, kRandomLetters, kTempSuffix.size());
    if (!file) {
        const FileError refused = lastSystemError(FileError::Kind::Create, path_);
        if (!os::mayWriteInPlace(path_, refused.code()))
            throw refused;
        inPlace_ = true;
        return;
    }
    file_ = std::move(*file);
    tmp_ = pattern;
    // Tells a save running at the same time that this file is no leftover.
    // Where the file system has no locks the save goes on all the same.
    (void)file_.tryLock();
}

AtomicFileWriter::~AtomicFileWriter()
{
    file_.close();
    if (!committed_ && !tmp_.empty())
        os::removeFile(tmp_);
}

void AtomicFileWriter::write(std::string_view bytes)
{
    if (inPlace_ && !committed_) {
        try {
            pending_.append(bytes);
        } catch (const std::bad_alloc&) {
            throw FileError(FileError::Kind::Create, path_, ENOMEM);
        }
        return;
    }
    if (!file_.isOpen() || committed_)
        throw FileError(FileError::Kind::Create, path_, EBADF, os::badFileText());
    if (!file_.writeAll(bytes))
        abandonWithLastError();
}

int64_t AtomicFileWriter::copyFrom(const os::File& source, int64_t offset, int64_t n, CopyRoute route)
{
    if (n <= 0)
        return 0;
    int64_t copied = 0;
    if (!inPlace_ && route == CopyRoute::System) {
        if (!file_.isOpen() || committed_)
            throw FileError(FileError::Kind::Create, path_, EBADF, os::badFileText());
        switch (file_.copyInSystem(source, offset, n, copied)) {
        case os::File::CopyEnd::Done:
        case os::File::CopyEnd::SourceEnded:
            return copied;
        case os::File::CopyEnd::Failed:
            abandonWithLastError();
        case os::File::CopyEnd::Unsupported:
            break; // the rest through a buffer, from where the system stopped
        }
    }
    // Large pieces: the cost is in the calls, not the copy.
    constexpr int64_t kPiece = int64_t(4) << 20;
    std::string buffer;
    while (copied < n) {
        const auto want = static_cast<size_t>(std::min(kPiece, n - copied));
        int64_t got;
        if (inPlace_) {
            // The in-place save keeps everything until commit; read straight
            // into what it keeps.
            const size_t at = pending_.size();
            try {
                pending_.resize(at + want);
            } catch (const std::bad_alloc&) {
                throw FileError(FileError::Kind::Create, path_, ENOMEM);
            }
            got = source.readAt(offset + copied, pending_.data() + at, want);
            pending_.resize(at + static_cast<size_t>(std::max<int64_t>(got, 0)));
            if (got < 0)
                throw lastSystemError(FileError::Kind::Create, path_);
        } else {
            if (buffer.empty())
                buffer.resize(static_cast<size_t>(std::min(kPiece, n)));
            got = source.readAt(offset + copied, buffer.data(), want);
            if (got < 0)
                abandonWithLastError();
            write(std::string_view(buffer.data(), static_cast<size_t>(got)));
        }
        copied += got;
        if (static_cast<size_t>(got) < want)
            break; // the source ended
    }
    return copied;
}

void AtomicFileWriter::abandon(const std::string& reason)
{
    pending_.clear();
    removeAndThrow(file_, tmp_, FileError(FileError::Kind::Create, path_, reason));
}

void AtomicFileWriter::abandonWithLastError()
{
    removeAndThrow(file_, tmp_, lastSystemError(FileError::Kind::Create, path_));
}

SaveMethod AtomicFileWriter::commit()
{
    if (inPlace_ && !committed_) {
        if (!os::writeInPlace(path_, pending_))
            throw lastSystemError(FileError::Kind::Create, path_);
        std::string().swap(pending_);
        committed_ = true;
        return SaveMethod::InPlace;
    }
    if (!file_.isOpen() || committed_)
        throw FileError(FileError::Kind::Create, path_, EBADF, os::badFileText());
    if (!file_.takeModeOf(path_))
        abandonWithLastError();
    if (!file_.flushToDisk())
        abandonWithLastError();
    if (!file_.close())
        abandonWithLastError();
    if (!os::replaceFile(tmp_, path_))
        abandonWithLastError();
    committed_ = true;

    // Make the rename itself durable where the folder can be synced. The
    // file has been replaced by now and its data is on disk, so a failure
    // here must not report the save as failed.
    os::syncFolder(folderOf(path_));
    return SaveMethod::Replaced;
}

std::string saveTempStem(const std::string& fileName)
{
    // Long names are cut so that the temporary name stays within the file
    // system's limit; the hash keeps names that share the first bytes apart.
    if (fileName.size() <= 200)
        return "." + fileName;
    uint32_t hash = 2166136261u; // FNV-1a
    for (unsigned char c : fileName)
        hash = (hash ^ c) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    return "." + fileName.substr(0, 180) + "~" + hex;
}

bool isSaveTempName(const std::string& entry, const std::string& fileName)
{
    const std::string stem = saveTempStem(fileName) + std::string(kTempMarker);
    if (entry.size() != stem.size() + kRandomLetters + kTempSuffix.size())
        return false;
    if (entry.compare(0, stem.size(), stem) != 0 || !entry.ends_with(kTempSuffix))
        return false;
    for (size_t i = stem.size(); i < stem.size() + kRandomLetters; ++i)
        if (!isTempLetter(entry[i]))
            return false;
    return true;
}

SaveMethod writeFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    AtomicFileWriter writer(path);
    writer.write(bytes);
    return writer.commit();
}

} // namespace yb
