#include "News/Lists/NewsListRules.h"

#include "platform/base/Text.h"

namespace NewsListRules {

std::string pageQuery(const std::string& cid, int style, int page, int32_t ctime)
{
    const std::string number = std::to_string(page);
    if (isSearchList(cid))
        return "news.php?m=list&cid=&page=" + number;
    // The channel id is a text: one holding "?", "#", "=" or a space must not change the request.
    const std::string id = base::Text::percentEncode(cid);
    if (style == 0 || isTimeline(style)) {
        std::string query = "news.php?m=list&cid=" + id + "&page=" + number;
        if (page > 1)
            query += "&ctime=" + std::to_string(ctime);
        return query;
    }
    if (isQuestions(style))
        return "ask.php?m=index&cid=" + id + "&page=" + number;
    return {};
}

std::string areaName(const Area& thisRun, const Area& stored, const std::string& defaultCity)
{
    for (const Area* area : { &thisRun, &stored }) {
        if (!area->county.empty())
            return area->county;
        if (!area->city.empty())
            return area->city;
    }
    return defaultCity;
}

std::string cacheKey(const std::string& cid, const std::string& query)
{
    return "topcid" + cid + "_" + query;
}

}
