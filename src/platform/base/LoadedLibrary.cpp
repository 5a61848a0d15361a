/*
 * Wraps dlopen and dlsym, keeping either a handle or the reason for the failure.
 */
#include "platform/base/LoadedLibrary.h"

#include <dlfcn.h>

namespace base {

LoadedLibrary LoadedLibrary::load(const std::string& nameOrPath)
{
    LoadedLibrary library;
    library.m_handle = dlopen(nameOrPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library.m_handle) {
        // Reading dlerror clears it, so its result is kept and not asked for twice.
        const char* reason = dlerror();
        library.m_error = reason ? reason : "unknown reason";
    }
    return library;
}

void* LoadedLibrary::symbol(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

}
