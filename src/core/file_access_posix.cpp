// File access on POSIX systems (Linux and the like).
#ifndef _WIN32

#include "core/file_access.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#endif

namespace yb::os {

namespace {

std::optional<FileIdentity> fromStat(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    FileIdentity id;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.fileNumber = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<int64_t>(st.st_size);
    id.modifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

mode_t currentUmask()
{
    // Saves run on the main thread, so reading the mask by setting it and
    // putting it back races with nothing.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

File::~File()
{
    if (handle_ >= 0)
        ::close(handle_);
}

File::File(File&& other) noexcept : handle_(other.handle_)
{
    other.handle_ = -1;
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        if (handle_ >= 0)
            ::close(handle_);
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

std::optional<File> File::openForReading(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    return File(fd);
}

std::optional<File> File::openNoFollow(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    return File(fd);
}

std::optional<File> File::openForUpdateNoFollow(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    return File(fd);
}

std::optional<File> File::createUnique(std::string& pattern, size_t randomLetters, size_t suffixLength)
{
    (void)randomLetters; // mkostemps wants exactly six
    // mkostemps creates the file with O_EXCL and mode 0600, so nobody else
    // can read what is written before the final permissions are set.
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffixLength), O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    return File(fd);
}

std::optional<File> File::cloneInstantly(const File& original, const std::filesystem::path& folder)
{
#if defined(__linux__) && defined(O_TMPFILE) && defined(FICLONE)
    // An unnamed file in the original's folder (a clone needs the same file
    // system), filled by sharing the original's extents.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    if (::ioctl(fd, FICLONE, original.handle_) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return File(fd);
#else
    (void)original;
    (void)folder;
    return std::nullopt;
#endif
}

bool File::isOpen() const
{
    return handle_ >= 0;
}

std::optional<File> File::duplicate() const
{
    // The copy shares the open file description, and with it the flock.
    const int fd = ::fcntl(handle_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    return File(fd);
}

int64_t File::readAt(int64_t offset, char* out, size_t n) const
{
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(handle_, out + done, n - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

int64_t File::read(char* out, size_t n)
{
    for (;;) {
        const ssize_t got = ::read(handle_, out, n);
        if (got < 0 && errno == EINTR)
            continue;
        return got;
    }
}

int64_t File::readScattered(const Span* spans, size_t count)
{
    static_assert(sizeof(Span) == sizeof(iovec));
    for (;;) {
        // Span has iovec's layout: pointer, then length.
        const ssize_t got = ::readv(handle_, reinterpret_cast<const iovec*>(spans), static_cast<int>(count));
        if (got < 0 && errno == EINTR)
            continue;
        return got;
    }
}

bool File::writeAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(handle_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool File::writeAt(int64_t offset, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(handle_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        offset += n;
    }
    return true;
}

bool File::writeGatheredAt(int64_t offset, const std::string_view* pieces, size_t count)
{
    std::vector<iovec> segments;
    segments.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (!pieces[i].empty())
            segments.push_back({const_cast<char*>(pieces[i].data()), pieces[i].size()});
    }
    // Whatever the number of pieces, and however the system splits the write.
    size_t first = 0;
    while (first < segments.size()) {
        const int n = static_cast<int>(std::min<size_t>(segments.size() - first, IOV_MAX));
        ssize_t wrote = ::pwritev(handle_, segments.data() + first, n, static_cast<off_t>(offset));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        offset += wrote;
        while (wrote > 0) {
            iovec& s = segments[first];
            const auto used = std::min(static_cast<size_t>(wrote), s.iov_len);
            s.iov_base = static_cast<char*>(s.iov_base) + used;
            s.iov_len -= used;
            wrote -= static_cast<ssize_t>(used);
            if (s.iov_len == 0)
                ++first;
        }
    }
    return true;
}

bool File::resize(int64_t size)
{
    for (;;) {
        if (::ftruncate(handle_, static_cast<off_t>(size)) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

File::CopyEnd File::copyInSystem(const File& source, int64_t offset, int64_t n, int64_t& copied)
{
    copied = 0;
#if defined(__linux__)
    while (copied < n) {
        loff_t from = static_cast<loff_t>(offset + copied);
        // The kernel copies at most about 2 GB per call.
        const size_t want = static_cast<size_t>(std::min<int64_t>(n - copied, int64_t(1) << 30));
        const ssize_t got = ::copy_file_range(source.handle_, &from, handle_, nullptr, want, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // No copy between these files: another file system (EXDEV), a
            // kernel without the call (ENOSYS), a file system or file kind
            // that has none (EINVAL, EOPNOTSUPP).
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOTSUP)
                return CopyEnd::Unsupported;
            return CopyEnd::Failed;
        }
        if (got == 0) {
            // The end of the source, or a file system that copies nothing
            // this way and says so only by copying nothing: the caller's
            // own copy tells which.
            return copied == 0 ? CopyEnd::Unsupported : CopyEnd::SourceEnded;
        }
        copied += got;
    }
    return CopyEnd::Done;
#else
    (void)source;
    (void)offset;
    (void)n;
    return CopyEnd::Unsupported;
#endif
}

std::optional<FileIdentity> File::identity() const
{
    return identityOfDescriptor(handle_);
}

bool File::isRegular() const
{
    struct stat st {};
    return ::fstat(handle_, &st) == 0 && S_ISREG(st.st_mode);
}

bool File::tryLock()
{
    return ::flock(handle_, LOCK_EX | LOCK_NB) == 0;
}

bool File::takeModeOf(const std::filesystem::path& model)
{
    struct stat old {};
    mode_t mode;
    if (::stat(model.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
        // Keep the owner when we may (running as root for another user);
        // an ordinary user cannot, and the file then becomes theirs.
        if (::fchown(handle_, old.st_uid, old.st_gid) != 0) {
            // not permitted: keep our own ownership
        }
    } else {
        mode = 0666 & ~currentUmask();
    }
    // A file system that refuses permission changes (EPERM) gets the file
    // with the permissions it gives; like a refused owner, that is no
    // reason to refuse the save.
    return ::fchmod(handle_, mode) == 0 || errno == EPERM;
}

bool File::flushToDisk()
{
    return ::fsync(handle_) == 0;
}

bool File::flushDataToDisk()
{
    return ::fdatasync(handle_) == 0;
}

bool File::close()
{
    if (handle_ < 0)
        return true;
    const int fd = handle_;
    handle_ = -1;
    return ::close(fd) == 0;
}

std::string lastErrorText()
{
    return std::strerror(errno);
}

int lastErrorCode()
{
    return errno;
}

std::string outOfMemoryText()
{
    return std::strerror(ENOMEM);
}

std::string badFileText()
{
    return std::strerror(EBADF);
}

bool exists(const std::filesystem::path& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

bool isWritable(const std::filesystem::path& path)
{
    return ::access(path.c_str(), W_OK) == 0;
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& target)
{
    return ::rename(from.c_str(), target.c_str()) == 0;
}

void syncFolder(const std::filesystem::path& folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

bool removeFile(const std::filesystem::path& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool makePrivateFolder(const std::filesystem::path& folder)
{
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

std::optional<FileIdentity> identityOf(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return fromStat(st);
}

std::optional<FileIdentity> identityOfDescriptor(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return fromStat(st);
}

std::optional<FileIdentity> identityNoFollow(const std::filesystem::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return fromStat(st);
}

bool mayWriteInPlace(const std::filesystem::path& path, int code)
{
    if (code != EACCES && code != EPERM)
        return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

bool writeInPlace(const std::filesystem::path& path, std::string_view bytes)
{
    // O_NONBLOCK: should the name have become a pipe since, opening it must
    // not wait for a reader. No O_TRUNC: the file keeps its old text until
    // the new text is written over it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const auto fail = [&](int err) {
        ::close(fd);
        errno = err;
        return false;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(EINVAL);
    const auto size = static_cast<off_t>(bytes.size());
    // A file system that cannot reserve room leaves it to the writes.
    if (size > st.st_size) {
        const int err = ::posix_fallocate(fd, st.st_size, size - st.st_size);
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL)
            return fail(err);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
    }
    if (::ftruncate(fd, size) != 0)
        return fail(errno);
    if (::fsync(fd) != 0)
        return fail(errno);
    return ::close(fd) == 0;
}

} // namespace yb::os

#endif // !_WIN32
