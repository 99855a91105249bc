/*
 * Gets a file's identity, by path or by open descriptor, by passing each request to the os layer.
 */
#include "core/file_identity.h"

#include "core/file_access.h"

namespace yb {

std::optional<FileIdentity> FileIdentity::of(const std::filesystem::path& path)
{
    return os::identityOf(path);
}

std::optional<FileIdentity> FileIdentity::ofDescriptor(int fd)
{
    return os::identityOfDescriptor(fd);
}

} // namespace yb
