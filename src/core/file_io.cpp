// Whole-file reading and crash-safe writing on POSIX systems.
#include "core/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Throws after removing the temporary file; the target is left untouched.
[[noreturn]] void abandon(int& fd, std::filesystem::path& tmp, const std::filesystem::path& path, int err)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (!tmp.empty())
        ::unlink(tmp.c_str());
    tmp.clear();
    throw FileError(FileError::Kind::Create, path, err);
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
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isSaveTempName(name, fileName))
            continue;
        const std::filesystem::path candidate = folder / name;
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(candidate.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

// Whether a save whose temporary file the folder refused (with err) may
// write over the file itself instead: only when the folder is what stands in
// the way and the file is a regular file that may be written. A new file, a
// full disk or a read-only file system get the error as before.
bool mayWriteInPlace(const std::filesystem::path& path, int err)
{
    if (err != EACCES && err != EPERM)
        return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

mode_t currentUmask()
{
    // The program runs on one thread, so reading the mask by setting it and
    // putting it back races with nothing.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

FileError::FileError(Kind kind, std::filesystem::path path, int code)
    : FileError(kind, std::move(path), std::string(std::strerror(code)))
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(FileError::Kind::Open, path, errno);
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            throw FileError(FileError::Kind::Open, path, err);
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path)
    : path_(resolveTarget(path))
{
    // Replacing the file by rename would get past a write-protected file;
    // such a file is refused as if it were written in place.
    if (::access(path_.c_str(), F_OK) == 0 && ::access(path_.c_str(), W_OK) != 0)
        throw FileError(FileError::Kind::Create, path_, errno);
    const std::string name = path_.filename().string();
    // Leftovers go first: on a nearly full disk they may be what stands in
    // the way of this save.
    removeLeftoverTemps(folderOf(path_), name);
    std::string pattern = (folderOf(path_) / (saveTempStem(name) + std::string(kTempMarker)
                                                + std::string(kRandomLetters, 'X') + std::string(kTempSuffix)))
                              .string();
    // mkostemps creates the file with O_EXCL and mode 0600, so nobody else can
    // read the new text before the final permissions are set.
    fd_ = ::mkostemps(pattern.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
    if (fd_ < 0) {
        const int err = errno;
        if (!mayWriteInPlace(path_, err))
            throw FileError(FileError::Kind::Create, path_, err);
        inPlace_ = true;
        return;
    }
    tmp_ = pattern;
    // Tells a save running at the same time that this file is no leftover.
    // Where the file system has no locks the save goes on all the same.
    (void)::flock(fd_, LOCK_EX | LOCK_NB);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !tmp_.empty())
        ::unlink(tmp_.c_str());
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
    if (fd_ < 0 || committed_)
        throw FileError(FileError::Kind::Create, path_, EBADF);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            abandon(fd_, tmp_, path_, errno);
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

SaveMethod AtomicFileWriter::commit()
{
    if (inPlace_ && !committed_) {
        writeInPlace();
        committed_ = true;
        return SaveMethod::InPlace;
    }
    if (fd_ < 0 || committed_)
        throw FileError(FileError::Kind::Create, path_, EBADF);

    struct stat old {};
    mode_t mode;
    if (::stat(path_.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
        // Keep the owner when we may (running as root for another user);
        // an ordinary user cannot, and the file then becomes theirs.
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
            // not permitted: keep our own ownership
        }
    } else {
        mode = 0666 & ~currentUmask();
    }
    // A file system that refuses permission changes (EPERM) gets the file
    // with the permissions it gives; like a refused owner, that is no reason
    // to refuse the save.
    if (::fchmod(fd_, mode) != 0 && errno != EPERM)
        abandon(fd_, tmp_, path_, errno);
    if (::fsync(fd_) != 0)
        abandon(fd_, tmp_, path_, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        abandon(fd_, tmp_, path_, errno);
    if (::rename(tmp_.c_str(), path_.c_str()) != 0)
        abandon(fd_, tmp_, path_, errno);
    committed_ = true;

    // Make the rename itself durable where the folder can be synced. The
    // file has been replaced by now and its data is on disk, so a failure
    // here must not report the save as failed.
    const int dir = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return SaveMethod::Replaced;
}

void AtomicFileWriter::writeInPlace()
{
    // O_NONBLOCK: should the name have become a pipe since, opening it must
    // not wait for a reader. No O_TRUNC: the file keeps its old text until
    // the new text is written over it.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw FileError(FileError::Kind::Create, path_, errno);
    const auto fail = [&](int err) {
        ::close(fd);
        throw FileError(FileError::Kind::Create, path_, err);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail(errno);
    if (!S_ISREG(st.st_mode))
        fail(EINVAL);
    const auto size = static_cast<off_t>(pending_.size());
    // Room for the longer text first: a full disk or a size limit stops the
    // save here, with the file as it was. A file system that cannot reserve
    // room leaves it to the writes.
    if (size > st.st_size) {
        const int err = ::posix_fallocate(fd, st.st_size, size - st.st_size);
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL)
            fail(err);
    }
    size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::pwrite(fd, pending_.data() + done, pending_.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
    }
    if (::ftruncate(fd, size) != 0)
        fail(errno);
    if (::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0)
        throw FileError(FileError::Kind::Create, path_, errno);
    std::string().swap(pending_);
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
