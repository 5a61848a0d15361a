#include "demo-server/DemoApiContext.h"
#include "demo-server/DemoRoute.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using base::Json;
using base::Text;
using nlohmann::json;

namespace demo {

namespace {

// An area's outline in pixels of a width × height page, "x,y" corners joined by ";": from its "box"
// [x0, y0, x1, y1] or its "polygon" of [x, y] corners, in fractions of the page. Empty without one.
std::string outline(const json& area, double width, double height)
{
    std::vector<std::pair<double, double>> corners;
    if (auto* box = Json::array(area, "box"); box && box->size() == 4) {
        const double x0 = Json::doubleOf((*box)[0]), y0 = Json::doubleOf((*box)[1]);
        const double x1 = Json::doubleOf((*box)[2]), y1 = Json::doubleOf((*box)[3]);
        corners = { { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y1 } };
    } else if (auto* polygon = Json::array(area, "polygon")) {
        for (const auto& corner : *polygon) {
            if (corner.is_array() && corner.size() == 2)
                corners.push_back({ Json::doubleOf(corner[0]), Json::doubleOf(corner[1]) });
        }
    }
    if (corners.size() < 3)
        return {};
    std::string points;
    for (const auto& [x, y] : corners) {
        if (!points.empty())
            points += ";";
        points += std::to_string(std::lround(x * width)) + "," + std::to_string(std::lround(y * height));
    }
    return points;
}

DemoReply paperIndex(DemoApiContext& api, const DemoRequest& r)
{
    // A paper for each of the last seven days, today's the latest.
    const std::string asked = r.field("date");
    int daysAgo = asked.empty() ? 0 : -1;
    for (int d = 0; d < 7 && daysAgo < 0; ++d) {
        if (Text::replaceAll(api.day(d), "-", "") == asked)
            daysAgo = d;
    }
    if (daysAgo < 0)
        return api.answer({ { "Message", { { "messagestr", "fail" }, { "messageval", "这一天没有出版的报纸" } } } }, r);

    // The page pictures are drawn at the size the reader's screen asked for ("w" by "h"
    // pixels); the area outlines are given in the same pixels.
    const double width = r.field("w").empty() ? 622 : Text::doubleValue(r.field("w"));
    const double height = r.field("h").empty() ? 888 : Text::doubleValue(r.field("h"));
    auto pages = json::array();
    if (auto* list = Json::array(api.content().file("paper"), "pages")) {
        for (const auto& entry : *list) {
            json page = {
                { "banci", Json::textOr(entry, "banci") },
                { "bname", Json::textOr(entry, "bname") },
                { "cover", Json::textOr(entry, "cover") },
                { "thumb", Json::textOr(entry, "cover") },
                { "areas", json::array() },
            };
            for (const auto& area : Json::array(entry, "areas") ? entry["areas"] : json::array()) {
                auto* article = api.content().article(Json::textOr(area, "article"));
                const std::string points = outline(area, width, height);
                if (!article || points.empty())
                    continue;
                page["areas"].push_back({
                    { "points", points },
                    { "funcstr", Json::textOr(*article, "id") },
                    { "title", Json::textOr(*article, "title") },
                    { "thumb", Json::textOr(*article, "thumb") },
                });
            }
            pages.push_back(page);
        }
    }
    json variable = { { "pdate", api.day(daysAgo) }, { "list", pages } };
    if (asked.empty()) {
        variable["paper_min_date"] = api.day(6);
        variable["paper_max_date"] = api.day(0);
    }
    return api.answer({ { "Message", { { "messagestr", "success" }, { "messageval", "" } } }, { "variable", variable } }, r);
}

DemoReply paperArticle(DemoApiContext& api, const DemoRequest& r)
{
    return api.article(r, true);
}

}

// paper.php: the printed paper of a day with its pages' areas, and its articles.
std::span<const DemoRoute> paperRoutes()
{
    static const DemoRoute routes[] = {
        { "paper.php", "index", "", paperIndex },
        { "paper.php", "detail", "", paperArticle },
    };
    return routes;
}

}
