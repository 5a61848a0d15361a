// Offline copies of articles and comments, news-list rows and read marks.

#include "Model/DB/DataBaseOperations.h"

#include "Model/Entity/NewsListEntity.h"
#include "platform/base/Text.h"

namespace {

// The picture addresses joined by ",": each address with a "," before it, then the first
// character dropped when there is more than one.
std::string joinPictures(const std::vector<std::string>& pictures)
{
    // The pictures "a" and "b" build ",a,b", which becomes "a,b". No pictures give an empty text.
    // The comma is the only separator and isn't escaped, so an address must not contain one if it
    // is to come back whole.
    std::string joined;
    for (const std::string& picture : pictures)
        joined += "," + picture;
    // A single empty address leaves just ",", which stays as it is. Dropping that comma would give
    // the empty text, which splitPictures reads as no pictures.
    if (joined.size() > 1)
        joined.erase(0, 1);
    return joined;
}

// The inverse of joinPictures; no text means no pictures (not one empty address).
std::vector<std::string> splitPictures(const std::optional<std::string>& joined)
{
    // A null cell and an empty cell both end here, before the split.
    if (!joined || joined->empty())
        return {};
    return base::Text::split(*joined, ",");
}

bool tooLong(const std::optional<std::string>& text, size_t limit)
{
    // A missing text is never too long, and the limit itself is still allowed. The size counts
    // bytes, not characters.
    if (!text || text->size() <= limit)
        return false;
    // Only the sizes go to the log, never the text itself.
    SqlDatabase::log("not storing a reply of " + std::to_string(text->size()) + " bytes in DetailInfo (limit "
        + std::to_string(limit) + ")");
    return true;
}

bool articleTooLong(const std::optional<std::string>& content, const std::optional<std::string>& comment)
{
    // Each part has its own limit, and one part over its limit refuses both. When the article is
    // too long the comments are not measured, so a single line is logged.
    return tooLong(content, DataBaseOperations::kMaxStoredArticleBytes) || tooLong(comment, DataBaseOperations::kMaxStoredCommentPageBytes);
}

}

bool DataBaseOperations::addnewDetailInfoAction_aid_content_comment(const std::string& funcstring, const std::string& nid,
    const std::optional<std::string>& contentjson, const std::optional<std::string>& commentjson)
{
    // The refusal comes before any SQL runs. The caller gets the same false as for a failed
    // statement.
    if (articleTooLong(contentjson, commentjson))
        return false;
    // A plain insert that doesn't look for an existing row; storeDetailInfoAction_aid makes that
    // check before it calls here.
    return runUpdate("insert into DetailInfo (funcstring, nid, contentjson, commentjson) values (?, ?, ?, ?)",
        { funcstring, nid, contentjson, commentjson });
}

bool DataBaseOperations::updateDetailContentAction_aid_content(const std::string& funcstring, const std::string& nid,
    const std::string& contentjson)
{
    // The comment column isn't touched here, so nullopt stands in for it and only the article
    // limit counts.
    if (articleTooLong(contentjson, std::nullopt))
        return false;
    // In SQL an update that matches no row is not an error and stores nothing, so the row has to
    // exist beforehand.
    return runUpdate("update DetailInfo set contentjson = ? where funcstring = ? and nid = ?", { contentjson, funcstring, nid });
}

bool DataBaseOperations::updateDetailCommentAction_aid_comment(const std::string& funcstring, const std::string& nid,
    const std::string& commentjson)
{
    if (articleTooLong(std::nullopt, commentjson))
        return false;
    return runUpdate("update DetailInfo set commentjson = ? where funcstring = ? and nid = ?", { commentjson, funcstring, nid });
}

bool DataBaseOperations::storeDetailInfoAction_aid(const std::string& funcstring, const std::string& nid,
    const std::optional<std::string>& contentjson, const std::optional<std::string>& commentjson)
{
    // Both parts are measured before either is written. Otherwise an article could be updated and
    // its oversized comment page then refused, leaving the two from different replies.
    if (articleTooLong(contentjson, commentjson))
        return false;
    int64_t rows = 0;
    // A failed count must not pass for zero rows, since that would add a second row for the same
    // article.
    if (!runQuery("select count(*) as n from DetailInfo where funcstring = ? and nid = ?", { funcstring, nid },
            [&](const SqlRow& row) { rows = row.intForColumn("n"); }))
        return false;
    if (rows == 0)
        return addnewDetailInfoAction_aid_content_comment(funcstring, nid, contentjson, commentjson);
    bool stored = true;
    // A missing part leaves its stored column alone. With a row present and both parts missing,
    // nothing is written and the result is true.
    if (contentjson)
        stored = updateDetailContentAction_aid_content(funcstring, nid, *contentjson) && stored;
    // The update stands to the left of &&, so it runs even when the article update failed; the
    // result is true only if both succeeded.
    if (commentjson)
        stored = updateDetailCommentAction_aid_comment(funcstring, nid, *commentjson) && stored;
    return stored;
}

std::map<std::string, std::string> DataBaseOperations::getDetailAction_aid(const std::string& funcstring, const std::string& nid)
{
    std::map<std::string, std::string> detail;
    // Rows are merged in rowid order. With a first row holding article A and no comments, and a
    // second holding an empty article and comments B, the result is A and B. A key is absent when
    // no row has a value for it, and a failed query gives the same empty map as an article that
    // was never stored.
    if (!runQuery("select contentjson, commentjson from DetailInfo where funcstring = ? and nid = ? order by rowid",
            { funcstring, nid }, [&](const SqlRow& row) {
                // A later row overrides a key only with a value: an empty one never hides an
                // earlier copy.
                for (const char* key : { "contentjson", "commentjson" }) {
                    std::optional<std::string> json = row.stringForColumn(key);
                    if (json && !json->empty())
                        detail[key] = std::move(*json);
                }
            }))
        detail.clear();
    return detail;
}

bool DataBaseOperations::addNewNewsListAction_category(const NewsListEntity& item, const std::string& category)
{
    // Values bind by position, so the columns and the list below must keep the same order. The
    // category comes from the caller, not from the item. Nothing is replaced: rows already stored
    // for the category stay until clearNewsListAction.
    return runUpdate("insert into NewsListInfo (newsid, catid, title, abstract, ntime, thumb, islink, vurl, picsArray, icon, "
              "cmtnum, src, func, funcstr, category, showtype) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        { item.newsid, item.catid, item.title, item.abstract, item.ntime, item.thumb, item.islink, item.vurl,
            joinPictures(item.pics), item.icon, item.cmtnum, item.src, item.func, item.funcstr, category, item.show_type });
}

std::vector<std::shared_ptr<NewsListEntity>> DataBaseOperations::getNewNewsListAction(const std::string& category)
{
    std::vector<std::shared_ptr<NewsListEntity>> items;
    if (!runQuery("select * from NewsListInfo where category = ? order by rowid", { category }, [&](const SqlRow& row) {
            auto item = std::make_shared<NewsListEntity>();
            // Each column name is paired with the address of the field it fills. The pointers stay
            // valid because the item lives on the heap and is handed to the list only after the
            // loop.
            const std::pair<const char*, std::string*> texts[] = {
                { "newsid", &item->newsid }, { "catid", &item->catid }, { "title", &item->title },
                { "abstract", &item->abstract }, { "ntime", &item->ntime }, { "thumb", &item->thumb },
                { "islink", &item->islink }, { "vurl", &item->vurl }, { "icon", &item->icon },
                { "cmtnum", &item->cmtnum }, { "src", &item->src }, { "func", &item->func },
                { "funcstr", &item->funcstr },
            };
            for (const auto& [column, field] : texts)
                *field = row.stringForColumn(column).value_or("");
            // The pictures are a list, so they can't go through the table of texts above.
            item->pics = splitPictures(row.stringForColumn("picsArray"));
            item->show_type = static_cast<int32_t>(row.intForColumn("showtype"));
            items.push_back(std::move(item));
        }))
        items.clear();
    return items;
}

bool DataBaseOperations::clearNewsListAction(const std::string& category)
{
    return runUpdate("delete from NewsListInfo where category = ?", { category });
}

bool DataBaseOperations::isInfoHasBeenRead_type(const std::string& readid, const std::string& readtype)
{
    bool read = false;
    // The query must stand to the left of &&, because it sets the flag tested on the right. A
    // failed query answers false, the same as unread.
    return runQuery("select readid from ReadHistoryInfo where readid = ? and readtype = ?", { readid, readtype },
               [&](const SqlRow&) { read = true; })
        && read;
}

// The test and the insert are one statement, so two callers never add the same mark twice.
bool DataBaseOperations::addNewReadHistoryInfo_type(const std::string& readid, const std::string& readtype)
{
    // The first two placeholders are the new row and the last two the test, so the same pair is
    // bound twice. When the mark exists the select yields no row and nothing is inserted.
    return runUpdate("insert into ReadHistoryInfo (readid, readtype) select ?, ? where not exists "
              "(select 1 from ReadHistoryInfo where readid = ? and readtype = ?)",
        { readid, readtype, readid, readtype });
}

bool DataBaseOperations::clearReadHistoryInfoAction()
{
    // There is no condition, so the marks of all read types go.
    return runUpdate("delete from ReadHistoryInfo");
}
