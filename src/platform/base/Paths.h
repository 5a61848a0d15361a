#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace base {

// The app's folders, under the home folder of the process context (`--home`, a temporary
// folder in tests). Safe from any thread.
class Paths {
public:
    static std::filesystem::path home();
    static std::filesystem::path documents();
    static std::filesystem::path library();
    static std::filesystem::path caches();
    static std::filesystem::path temporary();

    // Read-only files shipped with the program, or the folder the process context's environment
    // names.
    static std::filesystem::path resources();
    // resources/<name>.<type> (or resources/<name> when type is empty) when that file exists.
    static std::optional<std::filesystem::path> resource(std::string_view name, std::string_view type);
};

}
