// What a file on disk is at one moment: which file (device and file number),
// its size and its modification time. Two readings that compare equal say
// that nobody replaced, grew, shrank or rewrote the file in between (as far
// as the file system's clock can tell). Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace yb {

struct FileIdentity {
    uint64_t device = 0;
    uint64_t fileNumber = 0;       // inode
    int64_t size = 0;
    int64_t modifiedNanoseconds = 0; // since the epoch
    bool operator==(const FileIdentity&) const = default;

    // The file as it is now; nothing when it does not exist or cannot be
    // looked at (a folder counts as nothing too).
    static std::optional<FileIdentity> of(const std::filesystem::path& path);
    // The same for an open file.
    static std::optional<FileIdentity> ofDescriptor(int fd);
};

} // namespace yb
