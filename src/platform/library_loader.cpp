/*
 * Loads plug-in libraries through the platform loader, using three small functions:
 * LoadLibraryExW/GetProcAddress/FreeLibrary on Windows and dlopen/dlsym/dlclose elsewhere. Each
 * handle is wrapped in LoadedLibrary, whose destructor unloads it. loadSharedLibrary refuses any
 * path that is not absolute. It returns a LibraryLoad holding either the library or a reason that
 * names the native path.
 */
#include "platform/library_loader.h"

#include <QDir>
#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace yb {

namespace {

// The three operations of the platform's loader, on an opaque handle.
#ifdef _WIN32

void* openLibrary(const QString& nativePath, QString* reason)
{
    // No "cannot open" box from the system: the caller reports a failure itself.
    UINT previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    // The altered search order looks for the library's own dependencies in
    // its folder, never in the current one.
    HMODULE handle = LoadLibraryExW(reinterpret_cast<const wchar_t*>(nativePath.utf16()), nullptr,
                                    LOAD_WITH_ALTERED_SEARCH_PATH);
    // The error code is read at once, before the next system call can overwrite the thread's
    // last-error value.
    const DWORD code = GetLastError();
    SetThreadErrorMode(previousMode, nullptr);
    if (!handle)
        *reason = nativePath + QStringLiteral(": ") + qt_error_string(int(code));
    return reinterpret_cast<void*>(handle);
}

ExportAddress findExport(void* handle, const char* name)
{
    return reinterpret_cast<ExportAddress>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void closeLibrary(void* handle)
{
    FreeLibrary(static_cast<HMODULE>(handle));
}

#else

void* openLibrary(const QString& nativePath, QString* reason)
{
    // RTLD_NOW resolves every symbol during the load, so a missing dependency fails here rather
    // than at a later call; RTLD_LOCAL keeps the library's symbols out of other libraries'
    // lookups.
    void* handle = dlopen(QFile::encodeName(nativePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *reason = QString::fromLocal8Bit(dlerror());
        // When the loader's message does not already contain the path, the path is put in front,
        // so every reason names the file.
        if (!reason->contains(nativePath))
            *reason = nativePath + QStringLiteral(": ") + *reason;
    }
    return handle;
}

ExportAddress findExport(void* handle, const char* name)
{
    return reinterpret_cast<ExportAddress>(dlsym(handle, name));
}

void closeLibrary(void* handle)
{
    dlclose(handle);
}

#endif

// Owns one open handle; copying is deleted so the handle is closed exactly once, by the
// destructor.
class LoadedLibrary final : public SharedLibrary {
public:
    explicit LoadedLibrary(void* handle) : handle_(handle) {}
    ~LoadedLibrary() override { closeLibrary(handle_); }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    ExportAddress find(const char* name) const override { return findExport(handle_, name); }

private:
    void* handle_;
};

} // namespace

LibraryLoad failedLoad(const QString& path, const QString& reason)
{
    return {path, nullptr, reason};
}

LibraryLoad loadSharedLibrary(const QString& path)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    // An empty or relative path, such as "plugin.so" or "libs/x.dll", fails before the loader is
    // ever called.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return failedLoad(nativePath, nativePath + QStringLiteral(": not a full path; libraries are loaded by full path only"));
    QString reason;
    void* handle = openLibrary(nativePath, &reason);
    if (!handle)
        return failedLoad(nativePath, reason);
    return {nativePath, std::make_unique<LoadedLibrary>(handle), {}};
}

QString sharedLibraryPath(const QString& folder, const QString& baseName)
{
#ifdef _WIN32
    const QString suffix = QStringLiteral(".dll");
#else
    const QString suffix = QStringLiteral(".so");
#endif
    return QDir::toNativeSeparators(QDir(folder).filePath(baseName + suffix));
}

} // namespace yb
