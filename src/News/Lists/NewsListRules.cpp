/*
 * Builds the request address and cache key of a news list page and picks the area name to show,
 * from its arguments alone.
 */
#include "News/Lists/NewsListRules.h"

#include "platform/net/UrlQuery.h"

namespace NewsListRules {

std::string pageQuery(const std::string& cid, int style, int page, int32_t ctime)
{
    // Tested before the style, so a search list gets this address whatever its style is.
    if (isSearchList(cid))
        return net::UrlQuery("news.php").add("m", "list").add("cid", "").add("page", page).str();
    if (style == 0 || isTimeline(style)) {
        net::UrlQuery query("news.php");
        query.add("m", "list").add("cid", cid).add("page", page);
        if (page > 1)
            query.add("ctime", ctime);
        return query.str();
    }
    if (isQuestions(style))
        return net::UrlQuery("ask.php").add("m", "index").add("cid", cid).add("page", page).str();
    return {};
}

std::string areaName(const Area& thisRun, const Area& stored, const std::string& defaultCity)
{
    // This run's area wins as a whole: its city is taken before a stored county is looked at.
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
