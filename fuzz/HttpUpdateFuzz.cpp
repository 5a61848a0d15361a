// The start-up check, whose reply switches features through the settings: parsed, then read
// again by the next process from the settings it wrote.

#include "Model/Request/HttpUpdate.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/Value.h"

#include <nlohmann/json.hpp>

#include "support/FuzzProcess.h"
#include "support/ReplyOutcomes.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzProcess::restart();
    const auto body = fuzzsupport::text(data, size);
    auto update = std::make_shared<HttpUpdate>();
    auto outcomes = fuzzsupport::ReplyOutcomes::listen(*update);
    update->handleResult(body);
    outcomes->checkOneReport(*update);

    // The values stored from the reply are what a relaunch reads, in their stored form (a number
    // beyond a double's range is kept as no value).
    auto& defaults = base::UserDefaults::standard();
    const char* keys[] = { HttpUpdate::kLatestVersionKey, HttpUpdate::kShowAdKey, HttpUpdate::kCdnKey,
        HttpUpdate::kCommentLoginKey, HttpUpdate::kUpDownKey, HttpUpdate::kPaperMinDateKey,
        HttpUpdate::kPaperMaxDateKey };
    std::vector<nlohmann::json> stored;
    for (const char* key : keys)
        stored.push_back(defaults.object(key).toJson());
    defaults.reload();
    for (size_t i = 0; i < std::size(keys); ++i)
        check(defaults.object(keys[i]).toJson() == stored[i], "a stored switch reads back after a relaunch");
    return 0;
}
