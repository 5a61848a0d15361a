// The settings file as a launch finds it: read with every typed getter, written back, and read
// again by the next launch, which must find each value in the form it was written.

#include "platform/base/Json.h"
#include "platform/base/Paths.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/Value.h"

#include "support/FuzzProcess.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using fuzzsupport::check;

namespace {

// The stored form of each value under `keys`.
std::map<std::string, nlohmann::json> storedForms(const base::UserDefaults& defaults, const std::vector<std::string>& keys)
{
    std::map<std::string, nlohmann::json> forms;
    for (const auto& key : keys)
        forms[key] = defaults.object(key).toJson();
    return forms;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& process = fuzzsupport::FuzzProcess::restart();
    // The file goes where the settings of the process live, before anything reads them.
    const auto file = base::Paths::library() / "Preferences" / "defaults.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    // The keys of the file, where it is an object at all; a few that no file has.
    std::vector<std::string> keys = { "", "missing", "$date", "$data" };
    if (auto json = base::Json::parseObject(fuzzsupport::text(data, size))) {
        for (auto it = json->begin(); it != json->end(); ++it)
            keys.push_back(it.key());
    }

    auto& defaults = base::UserDefaults::standard();
    for (const auto& key : keys) {
        (void)defaults.string(key);
        (void)defaults.integer(key);
        (void)defaults.doubleValue(key);
        (void)defaults.boolValue(key);
        (void)defaults.date(key);
        (void)defaults.data(key);
        (void)defaults.array(key);
        (void)defaults.dictionary(key);
    }
    const auto read = storedForms(defaults, keys);

    check(defaults.synchronize(), "the settings are written");
    process.relaunch();
    check(storedForms(base::UserDefaults::standard(), keys) == read, "the written settings read back as they were");
    return 0;
}
