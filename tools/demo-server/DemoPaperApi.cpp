#include "demo-server/DemoApiContext.h"
#include "demo-server/DemoRoute.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"

#include <cmath>

using base::Json;
using base::Text;
using nlohmann::json;

namespace demo {

namespace {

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
                auto* box = Json::array(area, "box");
                auto* article = api.content().article(Json::textOr(area, "article"));
                if (!box || box->size() != 4 || !article)
                    continue;
                auto x = [&](size_t i) { return std::to_string(std::lround(Json::doubleOf((*box)[i]) * width)); };
                auto y = [&](size_t i) { return std::to_string(std::lround(Json::doubleOf((*box)[i]) * height)); };
                page["areas"].push_back({
                    { "points", x(0) + "," + y(1) + ";" + x(2) + "," + y(1) + ";" + x(2) + "," + y(3) + ";" + x(0) + "," + y(3) },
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
