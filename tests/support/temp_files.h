// Small file helpers shared by tests that work on real files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace yb::testing {

inline std::string slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void spit(const std::filesystem::path& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Gives the file the modification time that stat() shows as `nanoseconds`
// since the epoch. Under faketime stat() shows every time moved by the fake
// clock's offset while setting a time does not move it, so the offset is
// measured on a scratch file first.
inline void setModifiedAsSeen(const std::filesystem::path& p, int64_t nanoseconds)
{
    const std::filesystem::path probe = p.string() + ".time-probe";
    spit(probe, "");
    const timespec known[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, probe.c_str(), known, 0);
    struct stat st {};
    ::stat(probe.c_str(), &st);
    std::filesystem::remove(probe);
    const int64_t offset = (static_cast<int64_t>(st.st_mtim.tv_sec) - 1000000000) * 1000000000 + st.st_mtim.tv_nsec;
    const int64_t real = nanoseconds - offset;
    const timespec times[2] = {{real / 1000000000, real % 1000000000}, {real / 1000000000, real % 1000000000}};
    ::utimensat(AT_FDCWD, p.c_str(), times, 0);
}

// A fresh folder, removed with everything in it (write-protected parts
// included) when the object goes.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "yb_test")
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace yb::testing
