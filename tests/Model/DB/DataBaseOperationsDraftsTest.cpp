/*
 * Checks the votes, the post draft and the draft's pictures that the database layer keeps per
 * user. Two tests run a list of operations against the database and against a plain in-memory
 * model, and compare the two for the listed users after each step. The others set up one situation
 * and read it back. Restarts between the steps show that the data outlives the running instance.
 * With nobody logged in, rows are filed under userid "0", so the logged-out state counts as a user
 * of its own.
 */
#include "Model/DB/DatabaseTablesTest.h"

#include "Model/Entity/ImageEntity.h"
#include "Model/Entity/PostbarDraftEntity.h"
#include "platform/base/DateFormat.h"

#include <map>
#include <optional>
#include <set>

namespace {

using DraftTablesTest = DatabaseTablesTest;

PostbarDraftEntity draft(const std::string& title)
{
    PostbarDraftEntity d;
    d.pbDrafid = "2015-03-02 09:05:07";
    d.title = title;
    // Both kinds of quote and a percent sign have to come back unchanged, which would fail if the
    // text were pasted into a statement or taken as a format string.
    d.content = "It's 50% \"done\"";
    d.threadId = "12";
    d.threadName = "Roads";
    d.lati = "31.2";
    d.longVal = "121.5";
    d.place = "Nordstadt";
    d.canmodifythread = 1;
    return d;
}

ImageEntity picture(const std::string& id, std::optional<base::Date> date)
{
    ImageEntity image;
    image.idName = id;
    image.dateTime = date;
    // Set on the way in so that the read can show it is not kept: the pictures test expects false
    // on what comes back.
    image.isChoose = true;
    return image;
}

}

TEST_F(DraftTablesTest, VotesBelongToTheUserWhoCastThem)
{
    enum Kind { Vote, Clear, Restart };
    struct Operation {
        Kind kind;
        int32_t user;
        std::string voteid;
    };
    const std::vector<Operation> operations = {
        { Vote, 7, "v1" }, { Vote, 7, "v1" }, // twice: two rows, still cast
        { Vote, 0, "v2" }, { Restart, 0, "" }, { Vote, 9, "it's" }, { Clear, 9, "" }, { Vote, 0, "v1" },
    };
    // A multiset keeps repeated votes. After user 7 votes twice for v1 it holds two entries,
    // matching two rows, while the set built from it below holds one id.
    std::map<int32_t, std::multiset<std::string>> model;
    for (const Operation& operation : operations) {
        switch (operation.kind) {
        case Vote:
            becomeUser(operation.user);
            db().addNewVoteHistoryInfo(operation.voteid);
            model[operation.user].insert(operation.voteid);
            break;
        case Clear: // every user's votes
            becomeUser(operation.user);
            db().clearVoteHistoryInfoAction();
            // Four rows of users 0, 7 and 9 exist at this step, and a clear asked for by user 9
            // removes them all, so the model is emptied whole and not just at key 9.
            model.clear();
            break;
        case Restart:
            restart();
            break;
        }
        for (const int32_t user : { 0, 7, 9 }) {
            becomeUser(user);
            for (const std::string voteid : { "v1", "v2", "it's" })
                EXPECT_EQ(db().isInfoHasBeenVote(voteid), model[user].count(voteid) > 0) << user << " " << voteid;
            const auto& cast = model[user];
            EXPECT_EQ(db().getVoteHistoryInfoIds(), std::set<std::string>(cast.begin(), cast.end())) << user;
        }
        // The total catches what the reads per user cannot show, such as a row filed under a user
        // outside the three that are checked.
        size_t rows = 0;
        for (const auto& [user, votes] : model)
            rows += votes.size();
        EXPECT_EQ(rowCount("VoteHistoryInfo"), static_cast<long long>(rows));
    }
    // The clear emptied the table and one vote by user 0 followed it, so a single userid is left.
    EXPECT_EQ(column("VoteHistoryInfo", "userid"), std::vector<std::string> { "0" });
}

// A save replaces the current user's draft and leaves the others alone: three saves end as two
// rows, "second" under 0 and "mine" under 42.
TEST_F(DraftTablesTest, EachUserHasOneDraftThatOutlivesARestart)
{
    EXPECT_EQ(db().getPostBarSaveInfo(), nullptr); // nothing, not an empty record

    db().addNewPostBarSaveInfo(draft("first"));
    db().addNewPostBarSaveInfo(draft("second"));
    logIn(42);
    EXPECT_EQ(db().getPostBarSaveInfo(), nullptr); // the logged-out draft is not this user's
    db().addNewPostBarSaveInfo(draft("mine"));

    restart();
    ASSERT_TRUE(db().getPostBarSaveInfo());
    EXPECT_EQ(*db().getPostBarSaveInfo(), draft("mine"));
    logOut();
    ASSERT_TRUE(db().getPostBarSaveInfo());
    EXPECT_EQ(*db().getPostBarSaveInfo(), draft("second"));
    EXPECT_EQ(column("PostBarSaveInfo", "userid"), (std::vector<std::string> { "0", "42" }));

    // Nobody is logged in here, so this removes the row of user 0; the draft of user 42 has to
    // survive it.
    db().deletePostBarSaveInfo();
    EXPECT_EQ(db().getPostBarSaveInfo(), nullptr);
    logIn(42);
    EXPECT_TRUE(db().getPostBarSaveInfo());
}

// Saving used to delete the old draft in one step and insert the new one in the next: a new
// draft that could not be stored took the old one with it.
TEST_F(DraftTablesTest, ADraftThatCannotBeStoredLeavesTheOldOne)
{
    db().addNewPostBarSaveInfo(draft("kept"));
    // The trigger makes SQLite fail this one insert, at the point where a delete done beforehand
    // would already have removed the row of "kept".
    ASSERT_TRUE(exec("create trigger refuse before insert on PostBarSaveInfo when new.title = 'refused' "
                     "begin select raise(abort, 'disk full'); end"));

    db().addNewPostBarSaveInfo(draft("refused"));
    restart();
    ASSERT_TRUE(db().getPostBarSaveInfo());
    EXPECT_EQ(db().getPostBarSaveInfo()->title, "kept");
    EXPECT_EQ(rowCount("PostBarSaveInfo"), 1);
}

TEST_F(DraftTablesTest, DraftPicturesFollowAPlainMapPerUserAndKeepTheirTimeToTheSecond)
{
    const base::Date morning = *base::DateFormat::fromComponents(2015, 3, 2, 9, 5, 7);
    const base::Date evening = *base::DateFormat::fromComponents(2015, 12, 31, 23, 59, 59);
    enum Kind { Add, Delete, Clear, Restart };
    struct Operation {
        Kind kind;
        int32_t user;
        std::string id;
        std::optional<base::Date> date;
    };
    const std::vector<Operation> operations = {
        { Add, 0, "ABC.JPG", morning }, { Add, 0, "it's.PNG", evening }, { Add, 7, "ABC.JPG", evening },
        { Add, 0, "nodate.JPG", std::nullopt }, { Restart, 0, "", {} }, { Delete, 7, "it's.PNG", {} },
        { Delete, 0, "ABC.JPG", {} }, { Add, 0, "ABC.JPG", morning }, { Clear, 7, "", {} }, { Add, 7, "new.JPG", morning },
    };
    // A vector per user, because the order counts as well: user 0 deletes ABC.JPG and adds it
    // again, so it moves from first place to behind nodate.JPG.
    std::map<int32_t, std::vector<std::pair<std::string, std::optional<base::Date>>>> model;
    for (const Operation& operation : operations) {
        becomeUser(operation.user);
        auto& pictures = model[operation.user];
        switch (operation.kind) {
        case Add:
            db().addNewPostBarAttachSaveInfo(picture(operation.id, operation.date));
            pictures.emplace_back(operation.id, operation.date);
            break;
        // User 7 deletes it's.PNG, which only user 0 has, and nothing may change; user 0 then
        // deletes ABC.JPG, and user 7's picture of the same name has to stay.
        case Delete:
            db().deletePostBarAttachSaveInfo(operation.id);
            std::erase_if(pictures, [&](const auto& p) { return p.first == operation.id; });
            break;
        case Clear:
            db().clearPostBarAttachSaveInfo();
            pictures.clear();
            break;
        case Restart:
            restart();
            break;
        }
        for (const int32_t user : { 0, 7 }) {
            becomeUser(user);
            std::vector<std::pair<std::string, std::optional<base::Date>>> stored;
            for (const auto& image : db().getPostBarAttachSaveInfo()) {
                EXPECT_FALSE(image->isChoose);
                stored.emplace_back(image->idName, image->dateTime);
            }
            EXPECT_EQ(stored, model[user]) << "user " << user << " after " << operation.kind << " " << operation.id;
        }
    }
    becomeUser(7);
    // The last picture added carries the morning date, so this pins the text form in which a time
    // is stored.
    EXPECT_EQ(column("AttachInfo", "datetime").back(), "2015-03-02 09:05:07");
}

TEST_F(DraftTablesTest, APictureWhoseStoredDateCannotBeReadComesBackWithoutADate)
{
    // In turn: no date at all, empty text, a day that February does not have, a date without a
    // time, and null.
    for (const SqlValue& stored : std::vector<SqlValue> { "yesterday", "", "2015-02-30 09:05:07", "2015-03-02", nullptr }) {
        ASSERT_TRUE(exec("insert into AttachInfo (imageid, datetime, userid) values (?, ?, ?)", { "p", stored, "0" }));
    }
    ASSERT_TRUE(exec("insert into AttachInfo (imageid, datetime, userid) values (?, ?, ?)", { "q", "2015-03-02 09:05:07", "0" }));

    const auto images = restart().getPostBarAttachSaveInfo();
    // An unreadable date costs the picture its date and not its place: five "p" rows and the good
    // "q" row come back in the order inserted.
    ASSERT_EQ(images.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(images[i]->idName, "p");
        EXPECT_FALSE(images[i]->dateTime) << i;
    }
    EXPECT_EQ(images[5]->dateTime, base::DateFormat::fromComponents(2015, 3, 2, 9, 5, 7));
}
