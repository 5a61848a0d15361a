/*
 * Scans the folder of the standard settings file and reads each matching file whole, as raw bytes,
 * under its bare name.
 */
#include "support/KeptAside.h"

#include "platform/base/UserDefaults.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

std::map<std::string, std::string> keptAside()
{
    std::map<std::string, std::string> kept;
    const auto folder = base::UserDefaults::standard().file().parent_path();
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty map instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") == std::string::npos)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        kept[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return kept;
}

}
