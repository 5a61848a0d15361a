#include "platform/base/Paths.h"

#include "platform/base/ProcessContext.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

namespace base {

namespace {

namespace fs = std::filesystem;

// The resources folder of one process.
struct PathsState {
    std::mutex mutex;
    fs::path resources { FERROVAL_RESOURCES_DIR };
};

PathsState& state()
{
    return ProcessContext::current().service<PathsState>();
}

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
    PathsState& s = state();
    std::lock_guard lock(s.mutex);
    return s.resources;
}

void Paths::setResources(const fs::path& folder)
{
    PathsState& s = state();
    std::lock_guard lock(s.mutex);
    s.resources = folder;
}

std::optional<fs::path> Paths::resource(std::string_view name, std::string_view type)
{
    std::string file(name);
    if (!type.empty())
        file += "." + std::string(type);
    fs::path path = resources() / file;
    std::error_code error;
    if (name.empty() || !fs::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

}
