#pragma once

#include "platform/base/Date.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MyCollectUnit;
class NewsDetailUnit;
class NewsUnit;

// The favourites rules of the article screen and the in-app web page, on a list of records as
// the store keeps it (newest first, identified by `collectUrl` as exact text, the first match
// wins). Reading and writing the stored list is the callers' (MyCollectUnit).
namespace Favourites {

using List = std::vector<std::shared_ptr<MyCollectUnit>>;

// The first record whose collectUrl equals `identity`, or null.
std::shared_ptr<MyCollectUnit> find(const List& list, const std::string& identity);
// Puts the record first.
void add(List& list, std::shared_ptr<MyCollectUnit> record);
// Removes the first record with that identity; false when none matched.
bool remove(List& list, const std::string& identity);

// The colour index of an article that is not a favourite: the selected tab's index, less 1
// past the second tab.
int colourIndexForTab(int tabIndex);

// What the article screen knows when it adds itself.
struct ArticleFacts {
    std::string collecturl; // the identity
    const NewsDetailUnit* article = nullptr;
    const NewsUnit* item = nullptr; // the list item it was opened from, if any
    std::string strId;
    int collectColorIndex = 0;
    bool showPaper = false;
    int newsStyle = 0; // of the opening list; 2 stores a "NEWSMINI"
    std::string paperTime;
    std::string paperbanci;
};
// Fills `reuse` (the favourite the screen was opened from) when given, else a new record.
std::shared_ptr<MyCollectUnit> articleRecord(const ArticleFacts& facts, std::shared_ptr<MyCollectUnit> reuse = nullptr);

// What the web page knows; a null share picture is nullopt.
struct WebFacts {
    std::string showUrl;
    std::optional<std::string> shareIconUrl;
    std::optional<base::Date> ndate;
    std::string func;
    std::string realTitle;
    std::string shareTitle;
};
std::shared_ptr<MyCollectUnit> webRecord(const WebFacts& facts);

// The web page's favourite, which needs no login. Whether the stored list holds the page.
bool isWebFavourite(const std::string& showUrl);
// Adds the page's record first, or removes its first match, on the stored list as it is now
// (so that records other screens stored meanwhile are kept).
void setWebFavourite(bool add, const WebFacts& facts);

}
