// Whole-file reading and crash-safe writing on POSIX systems.
#include "core/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yb {

namespace {

std::string systemReason(int err)
{
    return std::strerror(err);
}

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
    throw FileError(FileError::Kind::Create, path, systemReason(err));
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
        throw FileError(FileError::Kind::Open, path, systemReason(errno));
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
            throw FileError(FileError::Kind::Open, path, systemReason(err));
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
        throw FileError(FileError::Kind::Create, path_, systemReason(errno));
    // Long names are cut so that the temporary name stays within the limit.
    const std::string name = path_.filename().string().substr(0, 200);
    std::string pattern = (folderOf(path_) / ("." + name + ".yb-XXXXXX")).string();
    // mkostemp creates the file with O_EXCL and mode 0600, so nobody else can
    // read the new text before the final permissions are set.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw FileError(FileError::Kind::Create, path_, systemReason(errno));
    tmp_ = pattern;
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
    if (fd_ < 0 || committed_)
        throw FileError(FileError::Kind::Create, path_, systemReason(EBADF));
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

void AtomicFileWriter::commit()
{
    if (fd_ < 0 || committed_)
        throw FileError(FileError::Kind::Create, path_, systemReason(EBADF));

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
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

} // namespace yb
