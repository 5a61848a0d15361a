/*
 * Checks the article side of DataBaseOperations: stored article and comment replies in DetailInfo,
 * news list rows in NewsListInfo and read marks in ReadHistoryInfo. The fixture's db() gives the
 * operations under test and restart() opens them anew, so a value read after it has come from the
 * file; rowCount and column look at the bare rows, which the merging read of DetailInfo hides. An
 * accepted add makes a new row, an update changes the rows there are, and a store keeps one row
 * per key, so the tests check both what is read back and how many rows stand behind it.
 */
#include "Model/DB/DatabaseTablesTest.h"
#include "support/DataBaseOperationsTestApi.h"

#include "Model/Entity/NewsListEntity.h"

#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace {

using ArticleTablesTest = DatabaseTablesTest;
using Detail = std::map<std::string, std::string>;

// One insert into DetailInfo. nullopt means that no value was given and "" that an empty reply
// came; a read passes over both.
struct DetailRow {
    std::optional<std::string> content;
    std::optional<std::string> comment;
};

}

TEST_F(ArticleTablesTest, TheStoredCopyMergesTheRowsOfItsKeyLastNonEmptyValueFirst)
{
    const std::optional<std::string> none;
    struct Case {
        const char* name;
        std::vector<DetailRow> rows;
        Detail expected;
    };
    // The two columns are chosen independently, each from the latest row with a non-empty value:
    // with rows (A, C1) and (B, "") the article is B from the second row and the comment C1 from
    // the first.
    const std::vector<Case> cases = {
        { "no row", {}, {} },
        { "one full row", { { "{\"a\":1}", "{\"c\":1}" } }, { { "contentjson", "{\"a\":1}" }, { "commentjson", "{\"c\":1}" } } },
        { "a comment row with an empty article", { { "A", "C1" }, { "", "C2" } }, { { "contentjson", "A" }, { "commentjson", "C2" } } },
        { "values spread over rows", { { "A", none }, { none, "C" } }, { { "contentjson", "A" }, { "commentjson", "C" } } },
        { "a newer article, an empty comment", { { "A", "C1" }, { "B", "" } }, { { "contentjson", "B" }, { "commentjson", "C1" } } },
        { "nothing but empty values", { { "", none }, { none, "" } }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().clearDetailAction();
        // Rows of neighbouring keys must not leak into the read.
        db().addnewDetailInfoAction_aid_content_comment("news", "12", "other nid", "other nid");
        db().addnewDetailInfoAction_aid_content_comment("topic", "1", "other kind", "other kind");
        for (const DetailRow& row : c.rows)
            db().addnewDetailInfoAction_aid_content_comment("news", "1", row.content, row.comment);
        // No matching row gives an empty map here, where DBManager::getDetailData_nid gives
        // nullopt.
        EXPECT_EQ(db().getDetailAction_aid("news", "1"), c.expected);
        EXPECT_EQ(restart().getDetailAction_aid("news", "1"), c.expected);
    }
}

TEST_F(ArticleTablesTest, AnUpdateSetsEveryRowOfItsKeyAndCreatesNone)
{
    db().updateDetailContentAction_aid_content("news", "1", "A");
    db().updateDetailCommentAction_aid_comment("news", "1", "C");
    // A reply that only goes through an update is lost when its key has no row yet;
    // storeDetailInfoAction_aid is the call that creates it.
    EXPECT_EQ(rowCount("DetailInfo"), 0);
    EXPECT_EQ(db().getDetailAction_aid("news", "1"), Detail {});

    // The article screen's first visit, then the comment screen's row, then fresh replies.
    db().addnewDetailInfoAction_aid_content_comment("news", "1", "A1", "C1");
    db().addnewDetailInfoAction_aid_content_comment("news", "1", "", "C2");
    db().addnewDetailInfoAction_aid_content_comment("news", "2", "keep", "keep");
    db().updateDetailContentAction_aid_content("news", "1", "A2 it's");
    db().updateDetailCommentAction_aid_comment("news", "1", "C3");

    restart();
    // The bare columns are needed to see both rows change: the merged read below would look the
    // same if only the later row had been set.
    EXPECT_EQ(column("DetailInfo", "contentjson"), (std::vector<std::string> { "A2 it's", "A2 it's", "keep" }));
    EXPECT_EQ(column("DetailInfo", "commentjson"), (std::vector<std::string> { "C3", "C3", "keep" }));
    EXPECT_EQ(db().getDetailAction_aid("news", "1"), (Detail { { "contentjson", "A2 it's" }, { "commentjson", "C3" } }));
}

// The article reply and the comment page's first-page reply each store through one call that
// creates the key's row when it is missing: repeated replies keep one row.
TEST_F(ArticleTablesTest, StoringAReplyKeepsOneRowPerKey)
{
    EXPECT_TRUE(db().storeDetailInfoAction_aid("news", "1", std::nullopt, "C1"));
    EXPECT_TRUE(db().storeDetailInfoAction_aid("news", "1", std::nullopt, "C2"));
    EXPECT_TRUE(db().storeDetailInfoAction_aid("news", "1", "A1", std::nullopt));
    EXPECT_TRUE(db().storeDetailInfoAction_aid("paper", "1", "P", std::nullopt));
    EXPECT_TRUE(db().storeDetailInfoAction_aid("news", "1", "A2", "C3"));

    restart();
    // Five calls over the keys news/1 and paper/1 leave two rows; adds would have left five.
    EXPECT_EQ(rowCount("DetailInfo"), 2);
    EXPECT_EQ(db().getDetailAction_aid("news", "1"), (Detail { { "contentjson", "A2" }, { "commentjson", "C3" } }));
    EXPECT_EQ(db().getDetailAction_aid("paper", "1"), (Detail { { "contentjson", "P" } }));
}

// An article or comment page beyond its bound is not stored, whichever operation is asked, and
// the copy stored before stays.
TEST_F(ArticleTablesTest, AReplyBeyondItsBoundIsNotStoredAndTheOldCopyStays)
{
    ASSERT_TRUE(db().storeDetailInfoAction_aid("news", "1", "A", "C"));
    // The longest strings sit exactly on the bound and the long ones a single byte above, which
    // pins the bound as inclusive.
    const std::string longestArticle(DataBaseOperations::kMaxStoredArticleBytes, 'a');
    const std::string longArticle(DataBaseOperations::kMaxStoredArticleBytes + 1, 'a');
    const std::string longestPage(DataBaseOperations::kMaxStoredCommentPageBytes, 'c');
    const std::string longPage(DataBaseOperations::kMaxStoredCommentPageBytes + 1, 'c');
    const struct {
        const char* name;
        std::function<bool()> store;
    } refused[] = {
        { "store, article", [&] { return db().storeDetailInfoAction_aid("news", "1", longArticle, std::nullopt); } },
        { "store, comments", [&] { return db().storeDetailInfoAction_aid("news", "1", std::nullopt, longPage); } },
        { "store, both", [&] { return db().storeDetailInfoAction_aid("news", "1", "B", longPage); } },
        { "add", [&] { return db().addnewDetailInfoAction_aid_content_comment("news", "1", longArticle, "D"); } },
        { "update, article", [&] { return db().updateDetailContentAction_aid_content("news", "1", longArticle); } },
        { "update, comments", [&] { return db().updateDetailCommentAction_aid_comment("news", "1", longPage); } },
    };
    // "store, both" has an article within its bound and a comment page beyond it: the whole call
    // is refused, so the article must stay A and not become B.
    for (const auto& c : refused) {
        EXPECT_FALSE(c.store()) << c.name;
        EXPECT_EQ(db().getDetailAction_aid("news", "1"), (Detail { { "contentjson", "A" }, { "commentjson", "C" } })) << c.name;
    }
    // The refused add must not have left an empty row either; the merged read would not show one.
    EXPECT_EQ(rowCount("DetailInfo"), 1);

    EXPECT_TRUE(db().storeDetailInfoAction_aid("news", "1", longestArticle, longestPage));
    EXPECT_EQ(db().getDetailAction_aid("news", "1"), (Detail { { "contentjson", longestArticle }, { "commentjson", longestPage } }));
}

// A stored article is found through the index on its key, in a database made from nothing and in
// one from before the index alike.
TEST_F(ArticleTablesTest, TheLookUpOfAStoredArticleUsesItsIndex)
{
    // SQLite describes each step of its plan in a detail column and names the index it uses there.
    // The plan belongs to the statement spelled out here, so a change to the read's own conditions
    // or order has to be repeated in it.
    auto plan = [] {
        std::string detail;
        (void)db().inDatabase([&](SqlDatabase& database) {
            (void)database.executeQuery("explain query plan select contentjson, commentjson from DetailInfo "
                                        "where funcstring = ? and nid = ? order by rowid",
                { "news", "1" }, [&](const SqlRow& row) { detail += row.stringForColumn("detail").value_or(""); });
        });
        return detail;
    };
    EXPECT_NE(plan().find("DetailInfoKey"), std::string::npos) << plan();

    auto indexes = [] {
        // Starting at -1 tells a query that failed from one that counted no index.
        long long count = -1;
        (void)db().inDatabase([&](SqlDatabase& database) {
            (void)database.executeQuery("select count(*) as n from sqlite_master where type = 'index' and name = 'DetailInfoKey'",
                {}, [&](const SqlRow& row) { count = row.intForColumn("n"); });
        });
        return count;
    };
    ASSERT_TRUE(exec("drop index DetailInfoKey"));
    ASSERT_EQ(indexes(), 0);
    restart();
    // Building runs in the background after the restart, so counting without this wait could still
    // find 0.
    testsupport::DataBaseOperationsTestApi(db()).finishBackgroundWork(); // builds the index
    EXPECT_EQ(indexes(), 1);
    EXPECT_NE(plan().find("DetailInfoKey"), std::string::npos) << plan();
}

// Keys that differ only in their kind or only in their id must never touch each other's rows.
// After each step: the stored copy of each key, and the number of rows in the table.
TEST_F(ArticleTablesTest, TheStoredCopiesOfNeighbouringKeysStayApartThroughUpdatesAndRestarts)
{
    // news1, topic1 and news2 are the expected copies under the keys news/1, zt/1 and news/2; each
    // step lists them in this order, whether or not it touches them.
    struct Step {
        const char* name;
        std::function<void()> run;
        Detail news1, topic1, news2;
        long long rows;
    };
    const std::optional<std::string> none;
    const Detail empty;
    // Steps build on one another and cannot be reordered. The row count grows by one with an add
    // and stays with an update: two rows for news/1, one for zt/1 and one for news/2 make 4, and
    // the newer T2 makes 5. That T2 comes with an empty comment, so the read joins it with TC from
    // the older row.
    const std::vector<Step> steps = {
        { "an update without rows", [] { db().updateDetailContentAction_aid_content("news", "1", "A0"); }, empty, empty, empty, 0 },
        { "news 1 stored", [] { db().addnewDetailInfoAction_aid_content_comment("news", "1", "A1", "C1"); },
            { { "contentjson", "A1" }, { "commentjson", "C1" } }, empty, empty, 1 },
        { "topic 1 stored without comments", [&] { db().addnewDetailInfoAction_aid_content_comment("zt", "1", "T1", none); },
            { { "contentjson", "A1" }, { "commentjson", "C1" } }, { { "contentjson", "T1" } }, empty, 2 },
        { "news 2 stored", [] { db().addnewDetailInfoAction_aid_content_comment("news", "2", "B1", "it's 50%"); },
            { { "contentjson", "A1" }, { "commentjson", "C1" } }, { { "contentjson", "T1" } },
            { { "contentjson", "B1" }, { "commentjson", "it's 50%" } }, 3 },
        { "a comment row for news 1", [] { db().addnewDetailInfoAction_aid_content_comment("news", "1", "", "C2"); },
            { { "contentjson", "A1" }, { "commentjson", "C2" } }, { { "contentjson", "T1" } },
            { { "contentjson", "B1" }, { "commentjson", "it's 50%" } }, 4 },
        { "a restart", [this] { restart(); },
            { { "contentjson", "A1" }, { "commentjson", "C2" } }, { { "contentjson", "T1" } },
            { { "contentjson", "B1" }, { "commentjson", "it's 50%" } }, 4 },
        { "news 1's article updated in both rows", [] { db().updateDetailContentAction_aid_content("news", "1", "A2"); },
            { { "contentjson", "A2" }, { "commentjson", "C2" } }, { { "contentjson", "T1" } },
            { { "contentjson", "B1" }, { "commentjson", "it's 50%" } }, 4 },
        { "topic 1's comments set", [] { db().updateDetailCommentAction_aid_comment("zt", "1", "TC"); },
            { { "contentjson", "A2" }, { "commentjson", "C2" } }, { { "contentjson", "T1" }, { "commentjson", "TC" } },
            { { "contentjson", "B1" }, { "commentjson", "it's 50%" } }, 4 },
        { "news 2's comments emptied", [] { db().updateDetailCommentAction_aid_comment("news", "2", ""); },
            { { "contentjson", "A2" }, { "commentjson", "C2" } }, { { "contentjson", "T1" }, { "commentjson", "TC" } },
            { { "contentjson", "B1" } }, 4 },
        { "another restart", [this] { restart(); },
            { { "contentjson", "A2" }, { "commentjson", "C2" } }, { { "contentjson", "T1" }, { "commentjson", "TC" } },
            { { "contentjson", "B1" } }, 4 },
        { "a newer topic 1 without comments", [] { db().addnewDetailInfoAction_aid_content_comment("zt", "1", "T2", ""); },
            { { "contentjson", "A2" }, { "commentjson", "C2" } }, { { "contentjson", "T2" }, { "commentjson", "TC" } },
            { { "contentjson", "B1" } }, 5 },
        { "everything cleared", [] { db().clearDetailAction(); }, empty, empty, empty, 0 },
        { "news 2 stored again", [&] { db().addnewDetailInfoAction_aid_content_comment("news", "2", "B2", none); },
            empty, empty, { { "contentjson", "B2" } }, 1 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        // Reading the three keys after each step shows a write that strayed to a neighbour at the
        // step that caused it.
        EXPECT_EQ(db().getDetailAction_aid("news", "1"), step.news1);
        EXPECT_EQ(db().getDetailAction_aid("zt", "1"), step.topic1);
        EXPECT_EQ(db().getDetailAction_aid("news", "2"), step.news2);
        EXPECT_EQ(rowCount("DetailInfo"), step.rows);
    }
}

TEST_F(ArticleTablesTest, NewsListRowsComeBackAsWrittenWithTheirPictures)
{
    struct Case {
        std::vector<std::string> pics;
        const char* stored;
    };
    // Pictures are kept in one text column, joined by commas; an empty list is stored as "" and
    // has to come back as an empty list, not as one empty address.
    const std::vector<Case> cases = {
        { {}, "" },
        { { "http://img/a.jpg" }, "http://img/a.jpg" },
        { { "http://img/a.jpg", "http://img/b.jpg", "http://img/c.jpg" }, "http://img/a.jpg,http://img/b.jpg,http://img/c.jpg" },
    };
    std::vector<NewsListEntity> written;
    for (size_t i = 0; i < cases.size(); ++i) {
        NewsListEntity item;
        item.newsid = std::to_string(100 + i);
        item.catid = "7";
        item.title = "it's row " + item.newsid;
        item.abstract = "50% of \"it\"";
        item.ntime = "2015-03-02 09:05:07";
        item.thumb = "t";
        item.islink = "0";
        item.vurl = "v";
        item.pics = cases[i].pics;
        item.icon = "hot";
        item.cmtnum = "12";
        // Varies from 0 to 2 with the row, like newsid and pics, so that rows exchanged or put in
        // another order fail the comparison.
        item.show_type = static_cast<int32_t>(i);
        item.src = "s";
        item.func = "news";
        item.funcstr = item.newsid;
        written.push_back(item);
        db().addNewNewsListAction_category(item, "top");
    }
    // A second category with fewer filled fields: clearing "top" must leave it standing, and its
    // empty picture list adds the last "" to the column, which spans both categories.
    NewsListEntity other;
    other.newsid = "other";
    db().addNewNewsListAction_category(other, "local");

    std::vector<std::string> stored;
    for (const Case& c : cases)
        stored.push_back(c.stored);
    stored.push_back("");
    EXPECT_EQ(column("NewsListInfo", "picsArray"), stored);

    // The operation returns pointers, so the items are copied out to be compared by value with the
    // ones written.
    auto list = [](const std::string& category) {
        std::vector<NewsListEntity> items;
        for (const auto& item : db().getNewNewsListAction(category))
            items.push_back(*item);
        return items;
    };
    restart();
    EXPECT_EQ(list("top"), written);
    db().clearNewsListAction("top");
    EXPECT_TRUE(list("top").empty());
    EXPECT_EQ(list("local"), std::vector<NewsListEntity> { other });
}

TEST_F(ArticleTablesTest, AReadMarkStandsOncePerIdAndKindEvenFromSeveralThreads)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each run of six values of i meets each pair of three ids and two kinds once, because 2
        // and 3 share no factor: i = 2 gives (2, it's), i = 3 gives (0, news). The 120 calls
        // therefore repeat 6 pairs.
        threads.emplace_back([] {
            for (int i = 0; i < 30; ++i)
                DataBaseOperations::shareInst().addNewReadHistoryInfo_type(std::to_string(i % 3), i % 2 ? "news" : "it's");
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(rowCount("ReadHistoryInfo"), 6);

    restart();
    // Id and kind count together: 0 is read as news and not as topic, and 3 lies outside i % 3.
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        { "0", "news", true }, { "2", "it's", true }, { "3", "news", false }, { "0", "topic", false }, { "", "", false },
    };
    for (const auto& [id, kind, read] : cases)
        EXPECT_EQ(db().isInfoHasBeenRead_type(id, kind), read) << id << "/" << kind;

    // A mark remembered anywhere but in the table would outlive the clear, or keep the new mark
    // from being written.
    db().clearReadHistoryInfoAction();
    EXPECT_FALSE(db().isInfoHasBeenRead_type("0", "news"));
    db().addNewReadHistoryInfo_type("0", "news");
    EXPECT_TRUE(db().isInfoHasBeenRead_type("0", "news"));
}
