// Loading the program's plug-in libraries at run time. A library is loaded
// by its full path only: a bare or relative name is refused, so no search
// path (current folder, system folders, environment) ever decides which file
// runs. The handle unloads the library when it is destroyed, on every way
// out. A failed load says which file was looked for and why it failed.
#pragma once

#include <QString>

#include <memory>

namespace yb {

// The address of an export, to be cast to the export's own function type.
using ExportAddress = void (*)();

// One loaded library; destroying it unloads the library.
class SharedLibrary {
public:
    virtual ~SharedLibrary() = default;
    // The export of that name, or null when the library has none.
    virtual ExportAddress find(const char* name) const = 0;

    template <typename Function>
    Function* function(const char* name) const
    {
        return reinterpret_cast<Function*>(find(name));
    }
};

struct LibraryLoad {
    QString path;                            // the file looked for, native separators
    std::unique_ptr<SharedLibrary> library;  // null when it could not be loaded
    QString error;                           // why not; names the path
};

// Loads the library at `path`, which must be absolute.
LibraryLoad loadSharedLibrary(const QString& path);

// A failed load of `path` for the given reason.
LibraryLoad failedLoad(const QString& path, const QString& reason);

// `folder` joined with `baseName` and the platform's suffix for shared
// libraries (".dll" on Windows, ".so" elsewhere).
QString sharedLibraryPath(const QString& folder, const QString& baseName);

// A function as an export address, for stand-in libraries in tests.
template <typename Function>
ExportAddress exportOf(Function* function)
{
    return reinterpret_cast<ExportAddress>(function);
}

} // namespace yb
