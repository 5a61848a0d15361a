// The active user's votes, unsent question and its pictures. Each operation reads the user once,
// before it enters the queue.

#include "Model/DB/DataBaseOperations.h"

#include "Model/Entity/ImageEntity.h"
#include "Model/Entity/PostbarDraftEntity.h"
#include "Model/Util/DataTime.h"

bool DataBaseOperations::addNewVoteHistoryInfo(const std::string& voteid)
{
    // The vote is stored with the active user's id, so isInfoHasBeenVote answers for each user
    // separately.
    return runUpdate("insert into VoteHistoryInfo (voteid, userid) values (?, ?)", { voteid, activeUserId() });
}

bool DataBaseOperations::isInfoHasBeenVote(const std::string& voteid)
{
    bool voted = false;
    // The query must run before the flag is read, which the order around && ensures. A failed
    // query answers false, the same as not voted.
    return runQuery("select voteid from VoteHistoryInfo where voteid = ? and userid = ?", { voteid, activeUserId() },
               [&](const SqlRow&) { voted = true; })
        && voted;
}

std::set<std::string> DataBaseOperations::getVoteHistoryInfoIds()
{
    std::set<std::string> voted;
    // This fetches all the user's votes in one query, which spares a caller with a whole list one
    // isInfoHasBeenVote call per entry. The set holds a repeated vote id once.
    if (!runQuery("select voteid from VoteHistoryInfo where userid = ?", { activeUserId() },
            [&](const SqlRow& row) {
                // A null id is skipped, not turned into an empty one.
                if (auto voteid = row.stringForColumn("voteid"))
                    voted.insert(std::move(*voteid));
            }))
        return {};
    return voted;
}

bool DataBaseOperations::clearVoteHistoryInfoAction()
{
    // Unlike the other operations here, this one has no user condition: the votes of all users go.
    return runUpdate("delete from VoteHistoryInfo");
}

// The old draft goes and the new one comes in one transaction: a reader never finds the user
// without a draft in between, and a new draft that cannot be stored leaves the old one.
bool DataBaseOperations::addNewPostBarSaveInfo(const PostbarDraftEntity& draft)
{
    // Both statements must name the same user. Reading the id again between them could delete one
    // user's draft and store the new one under another's.
    const std::string user = activeUserId();
    return inTransaction([&](SqlDatabase& db) {
        // If the delete fails the insert isn't tried. The pictures are rows of AttachInfo and
        // aren't touched here.
        return executeUpdateWithdb_WithFormat(db, "delete from PostBarSaveInfo where userid = ?", user)
            && executeUpdateWithdb_WithFormat(db,
                "insert into PostBarSaveInfo (postbarid, title, content, threadId, threadname, lati, long, place, "
                "canmodifythread, userid) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                draft.pbDrafid, draft.title, draft.content, draft.threadId, draft.threadName, draft.lati, draft.longVal,
                draft.place, draft.canmodifythread, user);
    });
}

bool DataBaseOperations::deletePostBarSaveInfo()
{
    // Only the text of the draft goes; its pictures need clearPostBarAttachSaveInfo as well.
    return runUpdate("delete from PostBarSaveInfo where userid = ?", { activeUserId() });
}

std::shared_ptr<PostbarDraftEntity> DataBaseOperations::getPostBarSaveInfo()
{
    std::shared_ptr<PostbarDraftEntity> draft;
    // Each row replaces the draft read before it, so with several rows the last one added wins.
    // The result is null when the user has no draft and also when the query fails, so callers must
    // test it.
    if (!runQuery("select * from PostBarSaveInfo where userid = ? order by rowid", { activeUserId() },
            [&](const SqlRow& row) {
                draft = std::make_shared<PostbarDraftEntity>();
                draft->pbDrafid = row.stringForColumn("postbarid").value_or("");
                draft->title = row.stringForColumn("title").value_or("");
                draft->content = row.stringForColumn("content").value_or("");
                draft->threadId = row.stringForColumn("threadId").value_or("");
                draft->threadName = row.stringForColumn("threadname").value_or("");
                draft->lati = row.stringForColumn("lati").value_or("");
                draft->longVal = row.stringForColumn("long").value_or("");
                draft->place = row.stringForColumn("place").value_or("");
                draft->canmodifythread = static_cast<int32_t>(row.intForColumn("canmodifythread"));
            }))
        draft.reset();
    return draft;
}

bool DataBaseOperations::addNewPostBarAttachSaveInfo(const ImageEntity& image)
{
    // A picture without a date is stored with no value instead of a made-up time, and
    // getPostBarAttachSaveInfo then leaves its date unset.
    std::optional<std::string> datetime;
    if (image.dateTime)
        datetime = DataTime::getFullStringFromDate(*image.dateTime);
    return runUpdate("insert into AttachInfo (imageid, datetime, userid) values (?, ?, ?)", { image.idName, datetime, activeUserId() });
}

bool DataBaseOperations::clearPostBarAttachSaveInfo()
{
    return runUpdate("delete from AttachInfo where userid = ?", { activeUserId() });
}

std::vector<std::shared_ptr<ImageEntity>> DataBaseOperations::getPostBarAttachSaveInfo()
{
    std::vector<std::shared_ptr<ImageEntity>> images;
    // The pictures come back in the order they were added. Only the name and date are stored, so
    // the other fields of each image keep their defaults.
    if (!runQuery("select imageid, datetime from AttachInfo where userid = ? order by rowid", { activeUserId() },
            [&](const SqlRow& row) {
                auto image = std::make_shared<ImageEntity>();
                image->idName = row.stringForColumn("imageid").value_or("");
                // The text read here was written by getFullStringFromDate, so the two DataTime
                // calls must keep to the same format.
                if (std::optional<std::string> datetime = row.stringForColumn("datetime"))
                    image->dateTime = DataTime::getDataFormatterTime(*datetime);
                images.push_back(std::move(image));
            }))
        images.clear();
    return images;
}

bool DataBaseOperations::deletePostBarAttachSaveInfo(const std::string& imageid)
{
    // The user is part of the condition, so the same image id stored by another user stays.
    return runUpdate("delete from AttachInfo where userid = ? and imageid = ?", { activeUserId(), imageid });
}
