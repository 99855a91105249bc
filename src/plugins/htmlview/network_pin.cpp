#include "plugins/htmlview/network_pin.h"

#include <QNetworkAccessManager>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace yb::plugin {

void keepQtNetworkLoaded()
{
    const void* inQtNetwork = &QNetworkAccessManager::staticMetaObject;
#ifdef _WIN32
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(inQtNetwork), &module);
#else
    Dl_info info{};
    if (dladdr(inQtNetwork, &info) && info.dli_fname)
        // Loads nothing: only marks the library that is already there as one
        // never to be unloaded.
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

} // namespace yb::plugin
