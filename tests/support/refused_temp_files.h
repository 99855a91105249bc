// Makes the crash-safe writer's temporary files fail to be created in one
// folder, as they do in a folder the user may not write, also where the
// tests run as root (permission bits stop nothing then). It stands in for
// the C library's mkostemps in the whole test program, so only one source
// of a program may include it.
#pragma once

#include <cerrno>
#include <dlfcn.h>
#include <string>
#include <string_view>

namespace yb::testing {

inline std::string gRefusedTempFolder;
inline int gRefusedTempError = 0;
inline int gRefusedTempFiles = 0;

// For the life of the object, temporary files in `folder` are refused with err.
class RefuseTempFilesIn {
public:
    RefuseTempFilesIn(std::string folder, int err)
    {
        gRefusedTempFolder = std::move(folder);
        gRefusedTempError = err;
    }
    ~RefuseTempFilesIn()
    {
        gRefusedTempFolder.clear();
        gRefusedTempError = 0;
    }
    RefuseTempFilesIn(const RefuseTempFilesIn&) = delete;
    RefuseTempFilesIn& operator=(const RefuseTempFilesIn&) = delete;
};

} // namespace yb::testing

extern "C" int mkostemps(char* pattern, int suffixLength, int flags)
{
    using namespace yb::testing;
    if (gRefusedTempError != 0 && std::string_view(pattern).starts_with(gRefusedTempFolder + "/")) {
        ++gRefusedTempFiles;
        errno = gRefusedTempError;
        return -1;
    }
    static const auto real = reinterpret_cast<int (*)(char*, int, int)>(::dlsym(RTLD_NEXT, "mkostemps"));
    return real(pattern, suffixLength, flags);
}
