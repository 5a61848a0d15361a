#pragma once

#include <string>

namespace base {

// An optional library or module the program loads only when it first needs it (SDL for the
// desktop window, the media engine for the first video): one dlopen of a file name, which the
// system's library search finds, or of a path. Its symbols are bound at once (a missing one fails
// the load, not a later call) and kept from other libraries' sight.
// Nothing closes it: it stays loaded to the process's end, since threads, callbacks and objects
// it made may run its code as long as the process does.
class LoadedLibrary {
public:
    // The library; on failure one that is not loaded, whose error() is the loader's text.
    static LoadedLibrary load(const std::string& nameOrPath);

    bool isLoaded() const { return m_handle != nullptr; }
    // Why the library could not be loaded; empty when it loaded.
    const std::string& error() const { return m_error; }

    // The address of the library's symbol `name`; null when it has none or did not load.
    void* symbol(const char* name) const;
    // The same address as a pointer to a function of the library: function<decltype(&::cos)>("cos").
    template<typename Function>
    Function function(const char* name) const
    {
        return reinterpret_cast<Function>(symbol(name));
    }

private:
    void* m_handle { nullptr };
    std::string m_error;
};

}
