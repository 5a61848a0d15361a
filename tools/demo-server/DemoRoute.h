#pragma once

#include "demo-server/DemoReply.h"
#include "demo-server/DemoRequest.h"

#include <span>
#include <string_view>

namespace demo {

class DemoApiContext;

// One operation of the demo API: a script, its "m" and its "act", and the handler that answers
// them. An empty "act" stands for any act, none included, and an empty "m" for any operation of
// the script; a route that names an act names its "m" too. DemoApi::route picks the most specific
// route that matches, so the order of the rows does not matter:
//
//     { "news.php", "comment", "add", postComment }   answers news.php?m=comment&act=add
//     { "news.php", "comment", "", commentPage }      answers every other act of m=comment
//     { "upload.php", "", "", upload }                answers upload.php whatever its "m"
struct DemoRoute {
    using Handler = DemoReply (*)(DemoApiContext& api, const DemoRequest& request);

    std::string_view script;
    std::string_view m;
    std::string_view act;
    Handler handler;
};

// The routes of each group of operations, one file of handlers each, joined by DemoApi::routes().
// A new group adds its file, its line here and its call there; a new operation of a group, its
// handler and its row in the group's file.
std::span<const DemoRoute> newsRoutes(); // DemoNewsApi.cpp
std::span<const DemoRoute> specialRoutes(); // DemoSpecialApi.cpp
std::span<const DemoRoute> accountRoutes(); // DemoAccountApi.cpp
std::span<const DemoRoute> paperRoutes(); // DemoPaperApi.cpp
std::span<const DemoRoute> communityRoutes(); // DemoCommunityApi.cpp
std::span<const DemoRoute> servicesRoutes(); // DemoServicesApi.cpp

}
