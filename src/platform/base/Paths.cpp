#include "platform/base/Paths.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

namespace base {

namespace {

namespace fs = std::filesystem;

struct State {
    std::mutex mutex;
    std::optional<fs::path> home;
    fs::path resources { FERROVAL_RESOURCES_DIR };
};

State& state()
{
    static State s;
    return s;
}

bool makeFolders(const fs::path& home)
{
    bool ok = true;
    for (const fs::path& folder : { home / "Documents", home / "Library" / "Caches", home / "tmp" }) {
        std::error_code error;
        fs::create_directories(folder, error);
        ok = ok && !error;
    }
    return ok;
}

fs::path defaultHome()
{
    const char* user = std::getenv("HOME");
    if (user && *user)
        return fs::path(user) / ".ferroval";
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    return (error ? fs::path("/tmp") : temp) / "ferroval";
}

// The current home, choosing and making the default one on first use.
fs::path currentHome()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.home) {
        s.home = defaultHome();
        makeFolders(*s.home);
    }
    return *s.home;
}

}

bool Paths::setHome(const fs::path& home)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.home = home;
    return makeFolders(home);
}

fs::path Paths::home() { return currentHome(); }
fs::path Paths::documents() { return currentHome() / "Documents"; }
fs::path Paths::library() { return currentHome() / "Library"; }
fs::path Paths::caches() { return currentHome() / "Library" / "Caches"; }
fs::path Paths::temporary() { return currentHome() / "tmp"; }

fs::path Paths::resources()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.resources;
}

void Paths::setResources(const fs::path& folder)
{
    State& s = state();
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
