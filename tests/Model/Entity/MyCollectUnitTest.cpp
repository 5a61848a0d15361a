/*
 * Checks how the list of favourites is kept in the user defaults: encoded field by field, stored
 * under one key, read back by getAllCollect and replaced or edited by reSetCollectArray and
 * changeCollectArray. Units from articleFavourite, or a hand-written JSON archive, go into the
 * defaults and come back as units or as their ids. A reload of the defaults plays a relaunch, so
 * what a test finds after it depends on whether synchronize ran first. Ids are compared in list
 * order, where a new favourite goes to the front.
 */
#include "Model/Entity/MyCollectUnit.h"

#include "platform/base/KeyedArchive.h"
#include "platform/base/UserDefaults.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Leaves location, date and saleType unset, so a round trip covers empty fields too. The numeric
// fields hold the different values 1 to 6, so two keys swapped between encoding and decoding show
// up as a wrong number.
std::shared_ptr<MyCollectUnit> articleFavourite(const std::string& strId)
{
    auto unit = std::make_shared<MyCollectUnit>();
    unit->collectUrl = "http://api.test/kavu/news.php?m=detail&id=" + strId;
    unit->shareUrl = "http://share.test/" + strId;
    unit->title = "标题 " + strId;
    unit->type = "NEWS";
    unit->time = base::Date { 1457136429 };
    unit->picurl = "http://img.test/" + strId + ".jpg";
    unit->cmtnum = "12";
    unit->good = "7";
    unit->showdate = 1;
    unit->show_cmtnum = 2;
    unit->show_good = 3;
    unit->show_cmtnum_0 = 4;
    unit->show_good_0 = 5;
    unit->iconStr = "hot";
    unit->colorindex = 6;
    unit->strId = strId;
    unit->func = "news";
    unit->paperDate = "2016-03-05";
    unit->paperBanci = "A03";
    return unit;
}

std::vector<std::string> storedIds()
{
    std::vector<std::string> ids;
    for (auto& unit : MyCollectUnit::getAllCollect())
        ids.push_back(unit->strId);
    return ids;
}

// Goes around the encoder, so the stored bytes can hold entries that encoding a unit would not
// produce.
void storeRawArchive(const nlohmann::json& archive)
{
    std::string text = archive.dump();
    base::UserDefaults::standard().set(MyCollectUnit::kStoreKey, base::Value::Data(text.begin(), text.end()));
}

class MyCollectUnitTest : public ::testing::Test {
protected:
    testsupport::TestProcess process;
};

}

TEST_F(MyCollectUnitTest, KeepsEveryFieldUnderItsTwentyTwoKeysAcrossARelaunch)
{
    auto unit = articleFavourite("501");
    base::KeyedArchiver coder;
    unit->encodeWithCoder(coder);
    std::set<std::string> keys;
    for (auto& [key, value] : coder.json().items())
        keys.insert(key);
    // Comparing whole sets makes an additional key fail just as a missing one does.
    EXPECT_EQ(keys,
        (std::set<std::string> { "collectUrl", "shareUrl", "title", "type", "time", "picurl", "location", "date", "good", "cmtnum",
            "showdate", "show_cmtnum", "show_cmtnum_0", "show_good", "show_good_0", "colorindex", "iconStr", "strId", "func",
            "saleType", "paperDate", "paperBanci" }));
    EXPECT_TRUE(coder.json().at("colorindex").is_number_integer());

    ASSERT_TRUE(MyCollectUnit::reSetCollectArray({ unit }));
    auto& defaults = base::UserDefaults::standard();
    // Has to come before the reload, which goes back to what the file holds and drops a list that
    // is only in memory.
    ASSERT_TRUE(defaults.synchronize());
    defaults.reload();

    auto all = MyCollectUnit::getAllCollect();
    ASSERT_EQ(all.size(), 1u);
    auto& back = *all[0];
    EXPECT_EQ(back.collectUrl, unit->collectUrl);
    EXPECT_EQ(back.shareUrl, unit->shareUrl);
    EXPECT_EQ(back.title, unit->title);
    EXPECT_EQ(back.type, "NEWS");
    EXPECT_EQ(back.time, unit->time);
    EXPECT_EQ(back.picurl, unit->picurl);
    EXPECT_EQ(back.location, "");
    EXPECT_EQ(back.date, "");
    EXPECT_EQ(back.cmtnum, "12");
    EXPECT_EQ(back.good, "7");
    EXPECT_EQ(back.showdate, 1);
    EXPECT_EQ(back.show_cmtnum, 2);
    EXPECT_EQ(back.show_good, 3);
    EXPECT_EQ(back.show_cmtnum_0, 4);
    EXPECT_EQ(back.show_good_0, 5);
    EXPECT_EQ(back.iconStr, "hot");
    EXPECT_EQ(back.colorindex, 6);
    EXPECT_EQ(back.strId, "501");
    EXPECT_EQ(back.func, "news");
    EXPECT_EQ(back.saleType, "");
    EXPECT_EQ(back.paperDate, "2016-03-05");
    EXPECT_EQ(back.paperBanci, "A03");
}

TEST_F(MyCollectUnitTest, ReadsAnArchiveWithMissingKeysAsEmptyFields)
{
    // The text in the middle is skipped, not read as an empty unit, so the third entry comes back
    // at index 1.
    storeRawArchive(nlohmann::json::array({
        { { "$class", "MyCollectUnit" }, { "collectUrl", "http://web.test/page" }, { "type", "WEBPAGE" }, { "colorindex", "3" } },
        "not a record",
        { { "$class", "MyCollectUnit" } },
    }));
    MyCollectUnit::registerArchiveClass();

    auto all = MyCollectUnit::getAllCollect();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->collectUrl, "http://web.test/page");
    EXPECT_EQ(all[0]->type, "WEBPAGE");
    EXPECT_EQ(all[0]->colorindex, 0); // a text never reads as a number
    EXPECT_FALSE(all[0]->time);
    EXPECT_EQ(all[0]->title, "");
    EXPECT_EQ(all[1]->collectUrl, "");
    EXPECT_EQ(all[1]->showdate, 0);
}

TEST_F(MyCollectUnitTest, RemovesTheKeyWhenTheLastFavouriteGoesAndStartsAfreshAfterwards)
{
    EXPECT_TRUE(MyCollectUnit::getAllCollect().empty());

    ASSERT_TRUE(MyCollectUnit::reSetCollectArray({ articleFavourite("2"), articleFavourite("1") }));
    EXPECT_EQ(storedIds(), (std::vector<std::string> { "2", "1" }));

    // An empty list takes the key away instead of storing an empty array, which is why the object
    // below is null.
    EXPECT_TRUE(MyCollectUnit::reSetCollectArray({}));
    EXPECT_TRUE(base::UserDefaults::standard().object(MyCollectUnit::kStoreKey).isNull());
    EXPECT_TRUE(MyCollectUnit::getAllCollect().empty());

    // An add after that: a new list with the one favourite.
    auto list = MyCollectUnit::getAllCollect();
    list.insert(list.begin(), articleFavourite("3"));
    ASSERT_TRUE(MyCollectUnit::reSetCollectArray(list));
    EXPECT_EQ(storedIds(), std::vector<std::string> { "3" });
}

TEST_F(MyCollectUnitTest, LeavesWritingTheSettingsFileToTheStore)
{
    auto& defaults = base::UserDefaults::standard();
    ASSERT_TRUE(MyCollectUnit::reSetCollectArray({ articleFavourite("1") }));
    ASSERT_TRUE(defaults.synchronize());

    // This two-entry list is in memory only. The reload drops it, and the list synchronized
    // before, with "1" alone, is back.
    ASSERT_TRUE(MyCollectUnit::reSetCollectArray({ articleFavourite("2"), articleFavourite("1") }));
    defaults.reload(); // a relaunch before the store wrote its file
    EXPECT_EQ(storedIds(), std::vector<std::string> { "1" });
}

TEST_F(MyCollectUnitTest, KeepsEveryFavouriteAddedFromTwoThreadsAtOnce)
{
    auto add = [](int first) {
        // The threads use ids 0 to 49 and 1000 to 1049, so the 100 ids never collide. Reading the
        // list, inserting and storing must be one step inside changeCollectArray: with
        // getAllCollect followed by reSetCollectArray, one thread could overwrite what the other
        // stored in between.
        for (int i = first; i < first + 50; ++i)
            MyCollectUnit::changeCollectArray([i](auto& list) { list.insert(list.begin(), articleFavourite(std::to_string(i))); });
    };
    std::thread a(add, 0);
    std::thread b(add, 1000);
    a.join();
    b.join();

    auto ids = storedIds();
    EXPECT_EQ(ids.size(), 100u);
    // The size above would miss a lost favourite made up for by a doubled one; counting distinct
    // ids does not.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 100u);

    // Taking the last one out through the same step removes the key.
    MyCollectUnit::changeCollectArray([](auto& list) { list.clear(); });
    EXPECT_TRUE(base::UserDefaults::standard().object(MyCollectUnit::kStoreKey).isNull());
}
