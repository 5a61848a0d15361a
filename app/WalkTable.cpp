/*
 * Holds the fixed table of walks, each a route of parts beginning with the launch, and finds a
 * route by name. The table is built once, on first use, and both functions hand out references or
 * pointers into that one copy, so callers share it and must not expect to change it.
 */
#include "app/WalkParts.h"

#include <algorithm>

namespace walkpart {

const std::vector<WalkRoute>& walks()
{
    // Every walk starts with the launch; those that go into the app take the step into it, and
    // those that start from the home screen its first list.
    static const std::vector<WalkRoute> table = [] {
        // The routes keep addresses, not copies, so each part function must return an object that
        // outlives the table, as a function-local static does; a temporary would leave them
        // dangling.
        const WalkPart* launch = &launchPart();
        const WalkPart* enter = &enterPart();
        const WalkPart* start = &startPart();
        return std::vector<WalkRoute> {
            { { launch } },
            { { launch, enter, start } },
            { { launch, enter, start, &mainPart() } },
            { { launch, enter, start, &drawersPart() } },
            { { launch, enter, &galleryPart() } },
            { { launch, enter, &articlePart() } },
            { { launch, enter, start, &channelsPart() } },
            { { launch, enter, &mediaPart() } },
            { { launch, enter, &pushPart() } },
            { { launch, enter, &listPart() } },
            { { launch, enter, &listsPart() } },
            { { launch, enter, &toolsPart() } },
            { { launch, enter, &openingPart() } },
            { { launch, enter, &commentsPart() } },
            { { launch, enter, &votesPart() } },
            { { launch, enter, &questionsPart() } },
            { { launch, enter, start, &accountPart() } },
            { { launch, enter, start, &favouritesPart() } },
            { { launch, enter, start, &inboxPart() } },
            { { launch, enter, start, &paperPart() } },
            { { launch, enter, start, &topicPart() } },
            { { launch, enter, &composerPart() } },
            { { launch, enter, start, &settingsPart() } },
        };
    }();
    return table;
}

const WalkRoute* findWalk(std::string_view name)
{
    const auto& table = walks();
    // The match is exact and case-sensitive, and the search stops at the first hit, so a later
    // route with a duplicate name would never be found.
    auto found = std::find_if(table.begin(), table.end(), [name](const WalkRoute& route) { return route.own().name == name; });
    // The pointer stays good until program exit because the static table is const and never
    // reallocates; an unknown name gives null, which the caller has to check.
    return found == table.end() ? nullptr : &*found;
}

}
