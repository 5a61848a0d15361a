/*
 * Builds favourite records and edits lists of them by identity. Lookup and removal share one
 * search, so they agree on which record an identity means. The article screen gets a record to
 * store itself, while the web page's functions go through the stored list directly, reading it
 * whole or changing it inside changeCollectArray.
 */
#include "News/Detail/Favourites.h"

#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Util/SystemUtils.h"

#include <algorithm>

namespace Favourites {

namespace {

// Null entries in the list are skipped, not matched.
List::const_iterator firstMatch(const List& list, const std::string& identity)
{
    return std::ranges::find_if(list, [&](const auto& record) { return record && record->collectUrl == identity; });
}

}

std::shared_ptr<MyCollectUnit> find(const List& list, const std::string& identity)
{
    auto found = firstMatch(list, identity);
    return found == list.end() ? nullptr : *found;
}

// There is no check for duplicates. A second record with the same identity goes in front and hides
// the older one from find until remove takes the newer away.
void add(List& list, std::shared_ptr<MyCollectUnit> record)
{
    list.insert(list.begin(), std::move(record));
}

bool remove(List& list, const std::string& identity)
{
    auto found = firstMatch(list, identity);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// Tabs 0, 1 and 2 keep their index, 3 becomes 2 and 4 becomes 3, so tabs 2 and 3 share a colour.
int colourIndexForTab(int tabIndex)
{
    return tabIndex > 2 ? tabIndex - 1 : tabIndex;
}

// Needs facts.article, which is read without a test; facts.item may be null. A reused record is
// changed in place and returned, so fields that its type does not set below keep their earlier
// values.
std::shared_ptr<MyCollectUnit> articleRecord(const ArticleFacts& facts, std::shared_ptr<MyCollectUnit> reuse)
{
    auto record = reuse ? std::move(reuse) : std::make_shared<MyCollectUnit>();
    const NewsDetailUnit& article = *facts.article;
    record->collectUrl = facts.collecturl;
    record->shareUrl = article.url;
    record->picurl = facts.item ? facts.item->thumbImgaeUrl : std::string();
    record->time = SystemUtils::dateByString(article.time);
    record->colorindex = facts.collectColorIndex;
    record->iconStr = facts.item ? facts.item->iconStr : std::string();
    record->strId = facts.strId;
    // The article's own title wins, then the list item's, then an empty one.
    record->title = !article.title.empty() ? article.title : facts.item ? facts.item->title : std::string();
    // Paper is tested first, so a paper article opened from a list of style 2 is still stored as
    // "PAPER".
    if (facts.showPaper) {
        record->type = "PAPER";
        record->paperDate = facts.paperTime;
        record->paperBanci = facts.paperbanci;
    } else if (facts.newsStyle == 2) {
        record->type = "NEWSMINI";
    } else {
        record->type = "NEWS";
        record->good = std::to_string(article.remark_good);
        record->cmtnum = std::to_string(article.cmtnum);
        if (facts.item) {
            record->showdate = facts.item->showdate;
            record->show_cmtnum = facts.item->show_cmtnum;
            record->show_cmtnum_0 = facts.item->show_cmtnum_0;
            record->show_good = facts.item->show_good;
            record->show_good_0 = facts.item->show_good_0;
        }
    }
    return record;
}

std::shared_ptr<MyCollectUnit> webRecord(const WebFacts& facts)
{
    auto record = std::make_shared<MyCollectUnit>();
    record->collectUrl = facts.showUrl;
    if (facts.shareIconUrl && !facts.shareIconUrl->empty())
        record->picurl = *facts.shareIconUrl;
    record->time = facts.ndate;
    // The address serves as both the identity and the id.
    record->strId = facts.showUrl;
    record->type = "WEBPAGE";
    record->func = facts.func;
    record->title = !facts.realTitle.empty() ? facts.realTitle : facts.shareTitle;
    return record;
}

bool isWebFavourite(const std::string& showUrl)
{
    return find(MyCollectUnit::getAllCollect(), showUrl) != nullptr;
}

void setWebFavourite(bool add, const WebFacts& facts)
{
    // The edit runs on the list handed in by the store. The bool parameter hides the function of
    // the same name, hence the qualified call. Removing a page that is not there changes nothing.
    MyCollectUnit::changeCollectArray([&](List& list) {
        if (add)
            Favourites::add(list, webRecord(facts));
        else
            remove(list, facts.showUrl);
    });
}

}
