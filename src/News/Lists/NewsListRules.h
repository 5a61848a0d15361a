#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The decisions of a news list, kept apart from its views: which address a page is asked at, when
// a page gets the ad row and the pull-up footer, and how a failed load is told.
namespace NewsListRules {

// A server page holds this many rows; a page this full means more may follow.
inline constexpr size_t kPageSize = 20;
// The channel id of the news-search list, which loads nothing until a query is given.
inline constexpr const char* kSearchCid = "-1";

inline bool isSearchList(const std::string& cid) { return cid == kSearchCid; }
// Day-grouped timeline channels.
inline bool isTimeline(int style) { return style == 3 || style == 4; }
// Question-and-answer channels.
inline bool isQuestions(int style) { return style == 2; }

// The script and query of one page of a channel ("news.php?m=list&cid=3&page=2&ctime=99"), or the
// empty text for a style that has no list. From page 2 on, a news list carries the cursor of the
// previous reply; the search list never does, and asks with an empty channel id. The channel id
// travels percent-encoded.
std::string pageQuery(const std::string& cid, int style, int page, int32_t ctime);

// The key of a channel's stored first page: "topcid<cid>_<query>".
std::string cacheKey(const std::string& cid, const std::string& query);

// A page gets one ad row at its end when ads are switched on and the page is full.
inline bool getsAdRow(bool showAd, size_t rows) { return showAd && rows >= kPageSize; }
// A full page from the network may have a next one.
inline bool mayHaveMore(size_t rows) { return rows >= kPageSize; }

// How a failed load is told: a short notice over the rows already shown, or the failure view
// with its retry when the first page failed and nothing is stored.
enum class FailureShown { Notice, FailureView };
inline FailureShown failureShown(int page, bool storedPageFound)
{
    return page != 1 || storedPageFound ? FailureShown::Notice : FailureShown::FailureView;
}
// The area the local channel's head names: the county, or the city without one, that this run
// learned from the channel reply or the area picker; before either (offline), the county or city
// stored when the area was last chosen, which the list's requests name and the channel bar shows;
// with none stored, the app's default city, as a channel reply without a city gives.
struct Area {
    std::string county;
    std::string city;
};
std::string areaName(const Area& thisRun, const Area& stored, const std::string& defaultCity);

// The page to count after a failure: a failed later page was never shown, so the next pull asks
// for it again.
inline int pageAfterFailure(int page) { return page > 1 ? page - 1 : page; }

}
