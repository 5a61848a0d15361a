/*
 * Checks the message inbox kept in the user defaults: what is archived, who sees which message,
 * how messages are marked read, deleted or cleared, and how the list is bounded in count and size.
 * Messages built by broadcast and notice are stored through reSetMessageArray, or put into the
 * defaults as raw bytes where the bounds must be passed by. Results are read back through
 * getAllMessage and filterUserMsg, mostly as short id strings. A reload or a relaunch between
 * change and check shows whether the change reached the settings file. Work left to the background
 * queue needs runUntilIdle before its results are checked.
 */
#include "Model/Entity/MyMessageUnit.h"

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Util/TextBounds.h"
#include "platform/base/Json.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "support/KeptAside.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Messages = std::vector<std::shared_ptr<MyMessageUnit>>;

// A broadcast: no func, for everybody.
std::shared_ptr<MyMessageUnit> broadcast(const std::string& strId, const std::string& content)
{
    auto message = std::make_shared<MyMessageUnit>();
    message->strId = strId;
    message->content = content;
    message->mtype = "news";
    message->collectUrl = "";
    return message;
}

// A notice fetched while user `uid` was logged in (0: nobody).
std::shared_ptr<MyMessageUnit> notice(const std::string& strId, int32_t uid)
{
    // The text depends on the id alone, so notice("5", 7) and notice("5", 8) have the same text,
    // and broadcast("5", "通知 5") matches them in id and text while differing in func.
    auto message = broadcast(strId, "通知 " + strId);
    message->func = "notice";
    message->userid = uid;
    return message;
}

// Puts read state into the id: an unread message 42 gives "42" and a read one "42*", so one
// comparison covers order, presence and state.
std::vector<std::string> ids(const Messages& list)
{
    std::vector<std::string> result;
    for (auto& message : list)
        result.push_back(message->strId + (message->isRead ? "*" : ""));
    return result;
}

std::vector<std::string> storedMessageIds() { return ids(MyMessageUnit::getAllMessage()); }

// Puts the list in the store's memory only, as a change the settings file does not hold yet.
void storeUnwritten(const Messages& list)
{
    // The list is archived here directly, so neither the write to the file nor the bounds of
    // reSetMessageArray come into play. A reload afterwards loses it unless the call under test
    // has written the list.
    MyMessageUnit::registerArchiveClass();
    base::UserDefaults::standard().set(MyMessageUnit::kStoreKey, base::KeyedArchive::archiveList(list));
}

class MyMessageUnitTest : public ::testing::Test {
protected:
    void logIn(int32_t uid)
    {
        auto user = std::make_shared<LoginUnit>();
        user->uid = uid;
        // A failed ASSERT in a helper returns from the helper only; the test itself goes on, with
        // the failure recorded.
        ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
    }
    void logOut() { ActiveUser::clear(); }

    // Looks at the settings in memory. To say something about the file, a reload has to come
    // first.
    bool keyAbsent() { return defaults().object(MyMessageUnit::kStoreKey).isNull(); }
    base::UserDefaults& defaults() { return base::UserDefaults::standard(); }

    testsupport::TestProcess process;
};

}

TEST_F(MyMessageUnitTest, ArchivesTheFavouriteKeysAndItsOwnAndReadsThemBackAfterARelaunch)
{
    auto message = notice("77", 7);
    message->content = "您的提问有了新回复";
    message->url = "http://web.test/77";
    message->mtype = "web";
    message->isOpenMessage = true;
    message->isRead = true;
    message->mid = 120;
    message->time = base::Date { 1457136429 };

    base::KeyedArchiver coder;
    message->encodeWithCoder(coder);
    std::set<std::string> keys;
    for (auto& [key, value] : coder.json().items())
        keys.insert(key);
    // The 22 keys of a favourite and the seven of a message, content, mtype, isOpenMessage, url,
    // isRead, mid and userid, make 29. clearedBy is empty here and adds no key.
    EXPECT_EQ(keys.size(), 29u);
    for (auto key : { "collectUrl", "strId", "func", "time", "content", "mtype", "isOpenMessage", "url", "isRead", "mid", "userid" })
        EXPECT_TRUE(keys.count(key)) << key;
    EXPECT_TRUE(coder.json().at("isRead").is_boolean());
    EXPECT_TRUE(coder.json().at("mid").is_number_integer());

    ASSERT_TRUE(MyMessageUnit::reSetMessageArray({ message }));
    // No synchronize comes before this, unlike with the favourites: reSetMessageArray writes the
    // file itself, so the reload finds the message.
    defaults().reload(); // written at once
    auto all = MyMessageUnit::getAllMessage();
    ASSERT_EQ(all.size(), 1u);
    auto& back = *all[0];
    EXPECT_EQ(back.content, "您的提问有了新回复");
    EXPECT_EQ(back.url, "http://web.test/77");
    EXPECT_EQ(back.mtype, "web");
    EXPECT_TRUE(back.isOpenMessage);
    EXPECT_TRUE(back.isRead);
    EXPECT_EQ(back.mid, 120);
    EXPECT_EQ(back.userid, 7);
    EXPECT_EQ(back.strId, "77");
    EXPECT_EQ(back.func, "notice");
    EXPECT_EQ(back.time, message->time);
    EXPECT_EQ(back.collectUrl, "");
}

TEST_F(MyMessageUnitTest, ReadsAnArchiveWithMissingKeysAsABroadcastWithEmptyFields)
{
    // Four entries go in and three come out. The favourite is dropped, so the notice "9" is at
    // index 1 and "b" at index 2.
    auto text = nlohmann::json::array({
        { { "$class", "MyMessageUnit" }, { "content", "旧版本的消息" }, { "mid", 5 } },
        { { "$class", "MyCollectUnit" }, { "collectUrl", "http://a.test" } }, // a favourite, not a message
        { { "$class", "MyMessageUnit" }, { "strId", "9" }, { "func", "notice" }, { "userid", "7" } },
        { { "$class", "MyMessageUnit" }, { "strId", "b" }, { "clearedBy", "7,x,,0" } },
    }).dump();
    defaults().set(MyMessageUnit::kStoreKey, base::Value::Data(text.begin(), text.end()));
    MyMessageUnit::registerArchiveClass();

    auto all = MyMessageUnit::getAllMessage();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->content, "旧版本的消息");
    EXPECT_TRUE(all[0]->clearedBy.empty());
    // Split at the commas the text gives "7", "x", an empty piece and "0". The 0 is kept, as it
    // stands for the reader with nobody logged in.
    EXPECT_EQ(all[2]->clearedBy, (std::vector<int32_t> { 7, 0 })) << "pieces that are no number are skipped";
    EXPECT_EQ(all[0]->mid, 5);
    EXPECT_EQ(all[0]->strId, "");
    EXPECT_FALSE(all[0]->isRead);
    EXPECT_FALSE(all[0]->time);
    EXPECT_EQ(all[1]->userid, 0); // a text never reads as a number
    // With no addressee, the notice is listed only while nobody is logged in.
    EXPECT_EQ(ids(MyMessageUnit::filterUserMsg(0)), (std::vector<std::string> { "", "9" }));
    // The message "b" is in neither list, because its clearedBy names both 7 and 0. The first
    // entry has no func and so counts as a broadcast, listed for both readers.
    EXPECT_EQ(ids(MyMessageUnit::filterUserMsg(7)), std::vector<std::string> { "" });
}

TEST_F(MyMessageUnitTest, AnEmptyInboxHasNoKeyAndStaysWithout)
{
    EXPECT_TRUE(MyMessageUnit::getAllMessage().empty());
    EXPECT_TRUE(MyMessageUnit::filterUserMsg(0).empty());
    // Marking an empty inbox as read must not leave an empty list behind under the key.
    MyMessageUnit::setMessageReadStatusAction();
    EXPECT_TRUE(keyAbsent());
    EXPECT_EQ(MyMessageUnit::getNotReadMessageNum(), 0);
    EXPECT_FALSE(MyMessageUnit::msgUnreadExisted());

    ASSERT_TRUE(MyMessageUnit::reSetMessageArray({ broadcast("1", "a") }));
    ASSERT_TRUE(MyMessageUnit::reSetMessageArray({}));
    // Shows that the removal of the key reached the file: had only memory changed, the reload
    // would bring the broadcast "1" back.
    defaults().reload();
    EXPECT_TRUE(keyAbsent());
    EXPECT_TRUE(MyMessageUnit::getAllMessage().empty());
}

TEST_F(MyMessageUnitTest, ListsForEachUserTheBroadcastsAndTheirOwnNotices)
{
    // A message without func goes to everybody, a notice only to the reader whose number equals
    // its userid, with 0 for nobody logged in. User 9 has no notice and is left with the
    // broadcast. The order of the stored list is kept in each result.
    MyMessageUnit::reSetMessageArray({ notice("n7", 7), broadcast("b", "广播"), notice("n0", 0), notice("n8", 8) });
    EXPECT_EQ(ids(MyMessageUnit::filterUserMsg(0)), (std::vector<std::string> { "b", "n0" }));
    EXPECT_EQ(ids(MyMessageUnit::filterUserMsg(7)), (std::vector<std::string> { "n7", "b" }));
    EXPECT_EQ(ids(MyMessageUnit::filterUserMsg(8)), (std::vector<std::string> { "b", "n8" }));
    EXPECT_EQ(ids(MyMessageUnit::filterUserMsg(9)), std::vector<std::string> { "b" });

    logIn(7);
    // Counts for the logged-in user, not for the whole list: of four unread messages, user 7 sees
    // "n7" and "b".
    EXPECT_EQ(MyMessageUnit::getNotReadMessageNum(), 2);
    EXPECT_TRUE(MyMessageUnit::msgUnreadExisted());
}

TEST_F(MyMessageUnitTest, StoresAnOpenedMessageAsReadInPlaceOfEachOfItsEntriesOnly)
{
    // The near misses: this one shares the text of the opened message but not its id, and
    // otherUsers shares id and text but is a notice for user 8. Only the two broadcasts "42" may
    // change.
    auto sameText = broadcast("other", "同一段文字");
    auto opened = broadcast("42", "同一段文字");
    auto otherUsers = notice("42", 8);
    otherUsers->content = "同一段文字";
    MyMessageUnit::reSetMessageArray({ broadcast("1", "a"), opened, sameText, otherUsers, broadcast("42", "同一段文字") });

    // Works on a copy, so the opened message itself stays unread and the stored entries change
    // through setReadStatus alone.
    auto read = std::make_shared<MyMessageUnit>(*opened);
    read->isRead = true;
    MyMessageUnit::setReadStatus(*read);
    // Both entries of the message, and no other: not the one that only shares its text, nor
    // another user's notice with its id.
    EXPECT_EQ(storedMessageIds(), (std::vector<std::string> { "1", "42*", "other", "42", "42*" }));

    // Nothing matches: the list is still written to the file.
    storeUnwritten({ broadcast("1", "a") });
    MyMessageUnit::setReadStatus(*broadcast("2", "b"));
    defaults().reload();
    EXPECT_EQ(storedMessageIds(), std::vector<std::string> { "1" });
}

TEST_F(MyMessageUnitTest, MarksReadEveryMessageOfTheLoggedInUserAndNoOther)
{
    const Messages inbox = { notice("n7", 7), broadcast("b", "广播"), notice("n0", 0), notice("n8", 8) };

    // The same units are stored a second time further down and start unread again, so marking has
    // to change the stored list and not the units handed in here.
    MyMessageUnit::reSetMessageArray(inbox);
    MyMessageUnit::setMessageReadStatusAction(); // nobody logged in
    EXPECT_EQ(storedMessageIds(), (std::vector<std::string> { "n7", "b*", "n0*", "n8" }));

    MyMessageUnit::reSetMessageArray(inbox);
    logIn(7);
    MyMessageUnit::setMessageReadStatusAction();
    defaults().reload();
    // "n0" stays unread although it is addressed to nobody: a notice with userid 0 is not in the
    // inbox of user 7.
    EXPECT_EQ(storedMessageIds(), (std::vector<std::string> { "n7*", "b*", "n0", "n8" }));
    EXPECT_FALSE(MyMessageUnit::msgUnreadExisted());
}

TEST_F(MyMessageUnitTest, DeletesTheNewestEntryOfTheMessageOnly)
{
    // All four entries share id and text. They differ in func and userid alone, so a match by id
    // and text would hit the wrong entry.
    MyMessageUnit::reSetMessageArray({ notice("5", 7), broadcast("5", "通知 5"), notice("5", 8), broadcast("5", "通知 5") });

    // User 8 deletes a notice that user 7 also received: user 7's copy stays.
    MyMessageUnit::deleteMsg(*notice("5", 8));
    EXPECT_EQ(storedMessageIds(), (std::vector<std::string> { "5", "5", "5" }));
    // User 8 is left with the two broadcasts; user 7 has these and the notice of their own.
    EXPECT_EQ(MyMessageUnit::filterUserMsg(8).size(), 2u);
    EXPECT_EQ(MyMessageUnit::filterUserMsg(7).size(), 3u);

    // Both broadcasts match, but one call takes out one entry: three entries become two, the
    // notice of user 7 and one broadcast.
    MyMessageUnit::deleteMsg(*broadcast("5", "通知 5"));
    auto left = MyMessageUnit::getAllMessage();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->userid, 7);
    EXPECT_EQ(left[1]->func, "");

    // An id that is not stored changes nothing, but the list is written all the same.
    storeUnwritten({ broadcast("1", "a") });
    MyMessageUnit::deleteMsg(*broadcast("404", "无"));
    defaults().reload();
    EXPECT_EQ(storedMessageIds(), std::vector<std::string> { "1" });
}

TEST_F(MyMessageUnitTest, ClearingAllEmptiesThatReadersInboxAndNoOtherReadersOne)
{
    MyMessageUnit::reSetMessageArray({ notice("n7", 7), broadcast("b", "广播"), notice("n0", 0), notice("n8", 8) });

    // The two kinds are cleared differently. The notice "n7" has one reader and is removed; the
    // broadcast has others, so it stays in the list and notes 7 in its clearedBy, which hides it
    // from that user.
    MyMessageUnit::clearUserMsg(7);
    defaults().reload();
    EXPECT_TRUE(MyMessageUnit::filterUserMsg(7).empty());
    // The next login as user 8, and nobody logged in, still find the broadcast and their notice.
    EXPECT_EQ(ids(MyMessageUnit::filterUserMsg(8)), (std::vector<std::string> { "b", "n8" }));
    EXPECT_EQ(ids(MyMessageUnit::filterUserMsg(0)), (std::vector<std::string> { "b", "n0" }));
    // The broadcast stays known, so fetching or pushing it again adds nothing.
    EXPECT_TRUE(MyMessageUnit::isExistsInMessage(*broadcast("b", "广播")));

    MyMessageUnit::clearUserMsg(0);
    // Clearing a second time for user 7 must not add a second 7. After both calls "n7" and "n0"
    // are gone, and "b" and "n8" remain.
    MyMessageUnit::clearUserMsg(7);
    EXPECT_TRUE(MyMessageUnit::filterUserMsg(0).empty());
    EXPECT_EQ(ids(MyMessageUnit::filterUserMsg(8)), (std::vector<std::string> { "b", "n8" }));
    auto all = MyMessageUnit::getAllMessage();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->clearedBy, (std::vector<int32_t> { 7, 0 })) << "each reader once";
}

TEST_F(MyMessageUnitTest, KnowsAMessageByKindIdOrAddressAndReader)
{
    // Every message made here has the func "notice", so the cases differ in kind, id, address and
    // reader only.
    auto message = [](const std::string& mtype, const std::string& strId, const std::string& url, int32_t uid) {
        auto made = notice(strId, uid);
        made->mtype = mtype;
        made->url = url;
        return made;
    };
    // Readers match when they are equal or when one side is 0: an incoming 0 meets the stored 7,
    // and an incoming 9 meets the stored 0, but 8 does not meet 7. The kind has to be equal as
    // well. The stored message without an id is there to show that two empty ids do not count as a
    // match.
    MyMessageUnit::reSetMessageArray({ message("news", "5", "", 7), message("news", "6", "", 0), message("news", "", "", 0),
        message("web", "w", "http://web.test/a", 0), message("web", "x", "", 0) });

    // For web messages the address decides when both sides have one: "other" at /a is known, while
    // "w" at /b is not, although its id is stored. When either side lacks an address the id
    // decides, so "x" at /c is known, and so is "w" without an address. With neither id nor
    // address nothing matches.
    struct Case {
        const char* what;
        std::shared_ptr<MyMessageUnit> incoming;
        bool known;
    } cases[] = {
        { "the same reader's", message("news", "5", "", 7), true },
        { "another reader's", message("news", "5", "", 8), false },
        { "a broadcast of a stored notice", message("news", "5", "", 0), true },
        { "another kind", message("zt", "5", "", 7), false },
        { "a reader's copy of a stored broadcast", message("news", "6", "", 9), true },
        { "no id", message("news", "", "", 0), false },
        { "a web message at a stored address", message("web", "other", "http://web.test/a", 0), true },
        { "a web message at another address", message("web", "w", "http://web.test/b", 0), false },
        { "a web message whose stored copy has no address", message("web", "x", "http://web.test/c", 0), true },
        { "a web message without address", message("web", "w", "", 0), true },
        { "a web message without id or address", message("web", "", "", 0), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyMessageUnit::isExistsInMessage(*c.incoming), c.known) << c.what;
}

TEST_F(MyMessageUnitTest, KeepsEveryChangeMadeFromTwoThreadsAtOnce)
{
    Messages inbox;
    std::vector<std::string> allRead;
    // Ids 0 to 59, each expected read in the end, so allRead runs from "0*" to "59*" in the stored
    // order.
    for (int i = 0; i < 60; ++i) {
        inbox.push_back(broadcast(std::to_string(i), "第 " + std::to_string(i) + " 条"));
        allRead.push_back(std::to_string(i) + "*");
    }
    MyMessageUnit::reSetMessageArray(inbox);

    // Each thread reads half of the messages.
    auto read = [&inbox](int first) {
        // The threads take 0 to 29 and 30 to 59, only read the shared inbox and change copies of
        // their own. What they contend for is the stored list: setReadStatus has to read, change
        // and store it as one step, or one thread would put back a list without the mark the other
        // has just made.
        for (int i = first; i < first + 30; ++i) {
            MyMessageUnit opened(*inbox[i]);
            opened.isRead = true;
            MyMessageUnit::setReadStatus(opened);
        }
    };
    std::thread a(read, 0);
    std::thread b(read, 30);
    a.join();
    b.join();

    defaults().reload();
    EXPECT_EQ(storedMessageIds(), allRead);
}

namespace {

// The archive of `count` broadcasts numbered from `first` down, each with a title of `titleBytes`
// letters, as an earlier build without bounds could store them.
std::string unboundedArchive(int first, int count, size_t titleBytes)
{
    // Calls archiveList directly, so nothing is cut or dropped. The ids go down because the newest
    // message comes first: first 1000 and count 3 give 1000, 999 and 998.
    MyMessageUnit::registerArchiveClass();
    Messages list;
    for (int id = first; id > first - count; --id)
        list.push_back(broadcast(std::to_string(id), std::to_string(id) + std::string(titleBytes, 'x')));
    auto bytes = base::KeyedArchive::archiveList(list);
    return std::string(bytes.begin(), bytes.end());
}

size_t storedBytes()
{
    // Measures the value the settings hold in memory. It tells the size in the file only after a
    // reload or a relaunch.
    return base::UserDefaults::standard().data(MyMessageUnit::kStoreKey).size();
}

using testsupport::keptAside;

}

TEST_F(MyMessageUnitTest, StoresATextAsFarAsARowShowsItAndStillFindsTheMessageByItsWholeText)
{
    // Mixes Chinese characters with ASCII letters, so cutting by characters and cutting by bytes
    // give different results.
    const std::string title = "头条" + std::string(39'000, 'x');
    auto message = broadcast("1", title);
    MyMessageUnit::reSetMessageArray({ message, broadcast("2", "短消息") });
    defaults().reload();

    auto all = MyMessageUnit::getAllMessage();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->content, TextBounds::shown(title, TextBounds::kMessageCharacters));
    // The bound counts characters and not bytes, and the ellipsis comes on top of it as one more
    // character.
    EXPECT_EQ(base::Text::length(all[0]->content), MyMessageUnit::kContentCharacters + 1) << "and \"…\"";
    EXPECT_EQ(all[1]->content, "短消息");

    // The message as a push handed it over, whole, is still the stored one.
    auto opened = std::make_shared<MyMessageUnit>(*message);
    // Carries the whole text while the stored entry has the cut one. Comparing the two as they
    // stand would find no match, so the lookup must allow for the cut.
    opened->isRead = true;
    MyMessageUnit::setReadStatus(*opened);
    EXPECT_EQ(storedMessageIds(), (std::vector<std::string> { "1*", "2" }));
    // Marking the message read must not bring the long text back into the store with it.
    EXPECT_EQ(MyMessageUnit::getAllMessage()[0]->content, all[0]->content);
    MyMessageUnit::deleteMsg(*message);
    EXPECT_EQ(storedMessageIds(), std::vector<std::string> { "2" });
}

TEST_F(MyMessageUnitTest, KeepsTheNewestMessagesThatFitItsCountAndSize)
{
    // The cases press on different bounds: the first has 50 messages too many, the second relies
    // on long texts being cut, and the third has long addresses, which add to the size of the
    // archive without adding to the text.
    struct Case {
        const char* what;
        size_t titleBytes;
        std::string url;
        size_t count;
    } cases[] = {
        { "short texts: the newest kMaxStored", 20, "", MyMessageUnit::kMaxStored + 50 },
        { "texts cut to a row's", 39'000, "", MyMessageUnit::kMaxStored },
        { "addresses of some kilobytes", 20, "http://web.test/" + std::string(3'000, 'a'), MyMessageUnit::kMaxStored },
    };
    for (const auto& c : cases) {
        Messages list;
        for (size_t i = 0; i < c.count; ++i) {
            // Ids count up from the front here, so "0" is the newest. A kept list of n messages
            // must then end in n - 1; another last id would mean that a message in the middle had
            // gone.
            auto message = broadcast(std::to_string(i), std::to_string(i) + std::string(c.titleBytes, 'x'));
            message->url = c.url;
            list.push_back(message);
        }
        MyMessageUnit::reSetMessageArray(list);
        defaults().reload();
        const auto ids = storedMessageIds();
        ASSERT_FALSE(ids.empty()) << c.what;
        EXPECT_LE(ids.size(), MyMessageUnit::kMaxStored) << c.what;
        EXPECT_EQ(ids.front(), "0") << c.what << ": the newest stays";
        EXPECT_EQ(ids.back(), std::to_string(ids.size() - 1)) << c.what << ": the oldest go";
        EXPECT_LE(storedBytes(), MyMessageUnit::kMaxStoredBytes) << c.what;
    }
}

TEST_F(MyMessageUnitTest, LeavesOutAMessageLargerThanItsBoundButKeepsTheOthers)
{
    auto huge = broadcast("2", "网页");
    huge->mtype = "web";
    // The address alone is longer than the bound for one message, so the record is too large
    // whatever its other fields need. The message is dropped whole, and the smaller, older "1"
    // behind it still gets in.
    huge->url = "http://web.test/" + std::string(MyMessageUnit::kMaxMessageBytes, 'a');
    MyMessageUnit::reSetMessageArray({ broadcast("3", "c"), huge, broadcast("1", "a") });
    defaults().reload();
    EXPECT_EQ(storedMessageIds(), (std::vector<std::string> { "3", "1" }));
}

TEST_F(MyMessageUnitTest, TrimsAnInboxStoredBeyondItsBoundsWhenFirstReadAndWritesTheTrimmedOneBack)
{
    // An earlier build's inbox: more messages than kept, with titles longer than kept, the newest
    // first.
    const std::string archive = unboundedArchive(1000, int(MyMessageUnit::kMaxStored) + 100, 2'000);
    ASSERT_GT(archive.size(), MyMessageUnit::kMaxStoredBytes);
    defaults().set(MyMessageUnit::kStoreKey, base::Value::Data(archive.begin(), archive.end()));
    // The relaunch starts from the file, so the oversized archive has to be written first.
    ASSERT_TRUE(defaults().synchronize());
    process.relaunch(1450086400.0);

    auto all = MyMessageUnit::getAllMessage();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.size(), MyMessageUnit::kMaxStored);
    EXPECT_EQ(all.front()->strId, "1000") << "the newest stay";
    // Ids count down from 1000, so n kept messages end at 1000 - n + 1; three would end at 998.
    EXPECT_EQ(all.back()->strId, std::to_string(1000 - int(all.size()) + 1));
    EXPECT_EQ(base::Text::length(all.front()->content), MyMessageUnit::kContentCharacters + 1);

    // Written back at once: the next process finds the trimmed inbox in the file.
    process.relaunch(1450086500.0);
    EXPECT_LE(storedBytes(), MyMessageUnit::kMaxStoredBytes);
    EXPECT_EQ(MyMessageUnit::getAllMessage().size(), all.size());
    EXPECT_TRUE(keptAside().empty()) << "trimming is no damage";
}

TEST_F(MyMessageUnitTest, TrimmingAtAStartCutsOnlyAnInboxStoredBeyondItsBound)
{
    const std::string archive = unboundedArchive(1000, int(MyMessageUnit::kMaxStored) + 100, 2'000);
    defaults().set(MyMessageUnit::kStoreKey, base::Value::Data(archive.begin(), archive.end()));
    ASSERT_TRUE(defaults().synchronize());
    process.relaunch(1450086400.0);
    MyMessageUnit::trimStoredList();
    // The trim runs on the background queue; a reader meanwhile sees the trimmed inbox.
    EXPECT_EQ(MyMessageUnit::getAllMessage().size(), MyMessageUnit::kMaxStored);
    // Lets the queued trim finish before the relaunch, so that the checks below see its result in
    // the file and not just a list trimmed while reading.
    process.runUntilIdle();
    process.relaunch(1450086500.0);
    EXPECT_LE(storedBytes(), MyMessageUnit::kMaxStoredBytes);
    EXPECT_EQ(MyMessageUnit::getAllMessage().front()->strId, "1000");
}

// A home an earlier build left with an inbox larger than a read looks through: the start reads
// no more of it than that, keeps the newest messages and every other setting, and writes the
// inbox back cut down.
TEST_F(MyMessageUnitTest, AStartOnAnOldHomeReadsTheInboxNoFurtherThanItLooksAndKeepsTheOtherSettings)
{
    MyMessageUnit::registerArchiveClass();
    std::string archive = unboundedArchive(100'000, int(MyMessageUnit::kMaxStored) + 100, 60);
    // Takes off the closing bracket so that more records can be appended; it is put back after the
    // loop.
    archive.pop_back();
    const std::string older = "," + base::Json::dump(base::KeyedArchiver::record(broadcast("1", "旧").get()));
    // Stops only when the archive is longer than the read bound by more than one whole record. A
    // read that ends at the bound therefore ends inside the list, well before the closing bracket.
    while (archive.size() <= MyMessageUnit::kMaxReadBytes + older.size())
        archive += older;
    archive += ']';
    logIn(7);
    defaults().set(MyMessageUnit::kStoreKey, base::Value::Data(archive.begin(), archive.end()));
    defaults().set("KMID", 100'000);
    // A lower-case z sorts after the capital M of MY_MESSAGE, so in a file ordered by key this
    // setting follows the inbox. It would be lost if reading the file ended where the inbox is cut
    // off.
    defaults().set("zz after the inbox", "kept");
    ASSERT_TRUE(defaults().synchronize());
    process.relaunch(1450086400.0);

    // One byte over the bound is enough to tell a longer inbox from one that fits exactly.
    EXPECT_EQ(storedBytes(), MyMessageUnit::kMaxReadBytes + 1) << "the settings hold no more of it than is looked through";
    MyMessageUnit::trimStoredList();
    process.runUntilIdle();
    process.relaunch(1450086500.0);
    const auto all = MyMessageUnit::getAllMessage();
    ASSERT_EQ(all.size(), MyMessageUnit::kMaxStored);
    EXPECT_EQ(all.front()->strId, "100000");
    // With 100000 as the newest id and kMaxStored messages kept, the last is 100000 - kMaxStored +
    // 1. The appended records all have the id "1", so none of them may be among those kept.
    EXPECT_EQ(all.back()->strId, std::to_string(100'000 - int(MyMessageUnit::kMaxStored) + 1));
    EXPECT_LE(storedBytes(), MyMessageUnit::kMaxStoredBytes);
    // An assertion and not an expectation, because the next line dereferences the pointer.
    ASSERT_NE(ActiveUser::get(), nullptr);
    EXPECT_EQ(ActiveUser::get()->uid, 7);
    EXPECT_EQ(defaults().integer("KMID"), 100'000);
    EXPECT_EQ(defaults().string("zz after the inbox"), "kept");
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(MyMessageUnitTest, ReadsAStoredInboxNoFurtherThanTheMessagesItKeeps)
{
    // Past the newest kMaxStored messages the archive is not even looked at: an entry there that
    // is no message is never noticed.
    std::string archive = unboundedArchive(int(MyMessageUnit::kMaxStored) + 1, int(MyMessageUnit::kMaxStored) + 1, 5);
    // Inserted in front of the closing bracket, so the archive stays well-formed JSON. A number
    // and a record of an unknown class are what makes an inbox count as damaged when a read does
    // come across them.
    archive.insert(archive.size() - 1, R"(,3,{"$class":"Nothing known"})");
    defaults().set(MyMessageUnit::kStoreKey, base::Value::Data(archive.begin(), archive.end()));

    // Damage would be reported on stderr, so an empty capture shows that the read stopped before
    // the bad entries.
    testing::internal::CaptureStderr();
    auto all = MyMessageUnit::getAllMessage();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(all.size(), MyMessageUnit::kMaxStored);
    EXPECT_EQ(said, "");
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(MyMessageUnitTest, AnInboxOfTheWrongKindOrReadInPartIsKeptAsideAndSaidSo)
{
    MyMessageUnit::registerArchiveClass();
    const std::string good = base::Json::dump(base::KeyedArchiver::record(broadcast("1", "一").get()));
    const std::string other = base::Json::dump(base::KeyedArchiver::record(broadcast("2", "二").get()));
    // The bad entries stand between two good records, so reading "2" as well shows that a read
    // goes on past them.
    const std::string partial = "[" + good + R"(,3,{"$class":"Nothing known"},)" + other + "]";
    struct Case {
        const char* what;
        base::Value stored;
        std::string keptText;
        std::vector<std::string> read;
    } cases[] = {
        { "a number", base::Value(int64_t(3)), "3", {} },
        { "a text", base::Value(std::string("消息")), R"("消息")", {} },
        { "a list of other things", base::Value(base::Value::Array { base::Value(int64_t(1)) }), "[1]", {} },
        { "an archive read in part", base::Value(base::Value::Data(partial.begin(), partial.end())), partial, { "1", "2" } },
        { "an archive cut short", base::Value(base::Value::Data(partial.begin(), partial.end() - 5)),
            partial.substr(0, partial.size() - 5), { "1" } },
    };
    for (const auto& c : cases) {
        // Clears away the file left by the case before, so that the count of one below belongs to
        // this case.
        for (const auto& [name, text] : keptAside())
            std::filesystem::remove(defaults().file().parent_path() / name);
        defaults().set(MyMessageUnit::kStoreKey, c.stored);
        ASSERT_TRUE(defaults().synchronize());

        testing::internal::CaptureStderr();
        EXPECT_EQ(storedMessageIds(), c.read) << c.what;
        // Runs queued work while stderr is still being captured, so that a message from the queue
        // is caught too.
        process.runUntilIdle();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("moved the unreadable inbox under MY_MESSAGE aside"), std::string::npos) << c.what << ": " << said;
        const auto kept = keptAside();
        ASSERT_EQ(kept.size(), 1u) << c.what;
        // A value that is no archive is kept as its JSON text, quotes included; an archive is kept
        // as the bytes it had.
        EXPECT_EQ(kept.begin()->second, c.keptText) << c.what;

        // What could be read is stored again, and read again without a word.
        testing::internal::CaptureStderr();
        // Goes back to the file, so the silent second read works on what was stored after the
        // damage was found, not on a list left in memory.
        defaults().reload();
        EXPECT_EQ(storedMessageIds(), c.read) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        // Where nothing could be read the key is gone, as for an empty inbox; otherwise it holds
        // the readable messages.
        EXPECT_EQ(keyAbsent(), c.read.empty()) << c.what;
    }
}

// An inbox whose newest message alone runs past what a read looks through: the inbox is kept
// aside whole, byte for byte, though the settings read no more of it than the read bound, and the
// readable messages after the long one stay in the inbox.
TEST_F(MyMessageUnitTest, AnInboxWhoseNewestMessageRunsPastTheReadBoundIsKeptAsideWhole)
{
    MyMessageUnit::registerArchiveClass();
    auto longest = broadcast("3", "长");
    // The address is one mebibyte longer than the whole read bound. A read that ends at the bound
    // is still inside this first record and has not reached "2" or "1".
    longest->url = "http://web.test/" + std::string(MyMessageUnit::kMaxReadBytes + 1024 * 1024, 'a');
    const auto bytes = base::KeyedArchive::archiveList(Messages { longest, broadcast("2", "二"), broadcast("1", "一") });
    ASSERT_GT(bytes.size(), MyMessageUnit::kMaxReadBytes + 1);
    defaults().set(MyMessageUnit::kStoreKey, base::Value::Data(bytes));
    ASSERT_TRUE(defaults().synchronize());
    // The relaunch makes the settings read the file anew, with the inbox cut at the read bound.
    // The full bytes are then in the file only, so a whole copy has to come from there.
    process.relaunch(1450086400.0);

    testing::internal::CaptureStderr();
    MyMessageUnit::trimStoredList();
    // The trim works on the background queue; neither the message on stderr nor the file kept
    // aside can be relied on before it has run.
    process.runUntilIdle();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("moved the unreadable inbox under MY_MESSAGE aside"), std::string::npos) << said;
    // The one file kept aside, read at once (it is large).
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(defaults().file().parent_path())) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    // Equal sizes are asserted first, so the read below fills the buffer exactly and the
    // comparison covers the whole file.
    ASSERT_EQ(std::filesystem::file_size(kept[0]), bytes.size());
    std::vector<uint8_t> keptBytes(bytes.size());
    std::ifstream(kept[0], std::ios::binary).read(reinterpret_cast<char*>(keptBytes.data()), std::streamsize(keptBytes.size()));
    EXPECT_TRUE(keptBytes == bytes);
    // The long message is gone from the inbox, and the two behind it are recovered although they
    // lie past the read bound.
    EXPECT_EQ(storedMessageIds(), (std::vector<std::string> { "2", "1" }));
    process.relaunch(1450086500.0);
    EXPECT_EQ(storedMessageIds(), (std::vector<std::string> { "2", "1" })) << "stored again, within the bounds";
    // This is the size of the whole settings file, so the long message is really out of it and not
    // just left out of the list that is read.
    EXPECT_LT(std::filesystem::file_size(defaults().file()), MyMessageUnit::kMaxStoredBytes);
}
