// Shares as a reader makes them: the share button tapped, the sheet drawn over the window by the
// walk's stand-in share service, and a platform or an item of it tapped.

#include "app/WalkParts.h"
#include "app/DrawnShareClient.h"

#include "platform/base/ProcessContext.h"
#include "platform/ui/Button.h"

#include <algorithm>

namespace walkpart {

namespace {

// The client whose sheet is up, kept from the step that opened it to the one that answers it.
struct WalkShare {
    std::shared_ptr<DrawnShareClient> client;
};

}

bool openShareSheet(WalkReader& r, Step& step, const std::function<void()>& touch)
{
    // The stand-in service takes this share only: the app's own client comes back at once, and
    // the sheet answers through the completion it was given.
    auto& context = base::ProcessContext::current();
    auto original = context.sharedService<services::ShareClient>();
    auto client = std::make_shared<DrawnShareClient>();
    context.install<services::ShareClient>(client);
    touch();
    context.install<services::ShareClient>(original);
    if (client->sheets.size() != 1 || !client->sheet || !client->sheet->superview()) {
        step.shown = "no share sheet";
        return false;
    }
    r.slot<WalkShare>() = std::make_shared<WalkShare>(WalkShare { client });
    std::string names;
    for (const auto& entry : client->sheet->shownEntries())
        names += (names.empty() ? "" : " ") + entry.title;
    step.facts.counts["platforms"] = int64_t(client->sheets.front().sheetPlatforms.size());
    step.facts.texts["sheet"] = names;
    step.shown = "the share sheet: " + names;
    return true;
}

std::optional<services::ShareClient::Request> tapInShareSheet(WalkReader& r, Step& step, const std::string& title)
{
    auto held = r.slot<WalkShare>();
    auto sheet = held && held->client ? held->client->sheet : nullptr;
    if (!sheet || !sheet->superview()) {
        step.shown = "no share sheet up";
        return std::nullopt;
    }
    const auto& entries = sheet->shownEntries();
    auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.title == title; });
    if (found == entries.end()) {
        step.shown = "no \"" + title + "\" in the share sheet";
        return std::nullopt;
    }
    r.tap(*sheet->entryButtons()[size_t(found - entries.begin())]);
    if (sheet->superview()) {
        step.shown = "the share sheet stayed up after \"" + title + "\"";
        return std::nullopt;
    }
    auto request = held->client->sheets.front();
    r.slot<WalkShare>() = nullptr;
    return request;
}

}
