#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace base {

// The app's folders. The home folder is chosen at start (`--home`, a temporary folder in
// tests); until then it is "$HOME/.ferroval", or a folder in the system temp dir when HOME is
// unset, created on first use. Safe from any thread.
class Paths {
public:
    // Makes home and its Documents, Library, Library/Caches and tmp folders; false when one of
    // them cannot be made (home is switched all the same).
    static bool setHome(const std::filesystem::path& home);
    static std::filesystem::path home();
    static std::filesystem::path documents();
    static std::filesystem::path library();
    static std::filesystem::path caches();
    static std::filesystem::path temporary();

    // Read-only files shipped with the program.
    static std::filesystem::path resources();
    static void setResources(const std::filesystem::path& folder);
    // resources/<name>.<type> (or resources/<name> when type is empty) when that file exists.
    static std::optional<std::filesystem::path> resource(std::string_view name, std::string_view type);
};

}
