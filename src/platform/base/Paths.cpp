/*
 * Builds each folder path from the current process context at every call, so a new context's home
 * takes effect at once. Nothing is cached or created here.
 */
#include "platform/base/Paths.h"

#include "platform/base/ProcessContext.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace base {

namespace {

namespace fs = std::filesystem;

// The current home.
fs::path currentHome()
{
    return ProcessContext::current().home();
}

}

fs::path Paths::home() { return currentHome(); }
fs::path Paths::documents() { return currentHome() / "Documents"; }
fs::path Paths::library() { return currentHome() / "Library"; }
fs::path Paths::caches() { return currentHome() / "Library" / "Caches"; }
fs::path Paths::temporary() { return currentHome() / "tmp"; }

fs::path Paths::resources()
{
    return ProcessContext::current().environment().resources.value_or(fs::path(FERROVAL_RESOURCES_DIR));
}

std::optional<fs::path> Paths::resource(std::string_view name, std::string_view type)
{
    std::string file(name);
    if (!type.empty())
        file += "." + std::string(type);
    fs::path path = resources() / file;
    std::error_code error;
    // An empty name with type "png" would look for ".png", so it is refused. The error code
    // overload makes an unreadable path count as absent instead of throwing.
    if (name.empty() || !fs::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

}
