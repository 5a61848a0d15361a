/*
 * Checks a channel record on its two ways in: parsed from a JSON fixture and rebuilt from a keyed
 * archive. localChannel() builds the filled channel that the tests use as input or as the expected
 * result, and expectSameChannel() compares the outcome field by field. The archive tests call
 * registerModelArchiveClasses() before they encode or decode anything. Together they pin that
 * hidden is not archived and that subscribed is stored as an integer.
 */
#include "Model/Entity/NewsCatogoryEntity.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"
#include "Model/Entity/ModelArchiveClasses.h"
#include "platform/base/KeyedArchive.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& text)
{
    return { text.begin(), text.end() };
}

// Uses EXPECT and not ASSERT, so one run reports each field that differs instead of stopping at
// the first.
void expectSameChannel(const NewsCatogoryEntity& actual, const NewsCatogoryEntity& expected)
{
    EXPECT_EQ(actual.cid, expected.cid);
    EXPECT_EQ(actual.upid, expected.upid);
    EXPECT_EQ(actual.typeName, expected.typeName);
    EXPECT_EQ(actual.area, expected.area);
    EXPECT_EQ(actual.up, expected.up);
    EXPECT_EQ(actual.disporder, expected.disporder);
    EXPECT_EQ(actual.hidden, expected.hidden);
    EXPECT_EQ(actual.icon, expected.icon);
    EXPECT_EQ(actual.icon_selected, expected.icon_selected);
    EXPECT_EQ(actual.is_menu, expected.is_menu);
    EXPECT_EQ(actual.style, expected.style);
    EXPECT_EQ(actual.position, expected.position);
    EXPECT_EQ(actual.subscribed, expected.subscribed);
}

// These values have to agree with the "channel" fixture, since the parsing test compares against
// them directly. subscribed keeps its default, so tests that need it set it themselves.
NewsCatogoryEntity localChannel()
{
    NewsCatogoryEntity channel;
    channel.cid = "12";
    channel.upid = "0";
    channel.typeName = "本地";
    channel.area = "青岛";
    channel.up = "1";
    channel.disporder = 3;
    channel.hidden = "1";
    channel.icon = "http://img.example/b.png";
    channel.icon_selected = "http://img.example/b_on.png";
    channel.is_menu = 1;
    channel.style = 3;
    channel.position = 1;
    return channel;
}

}

TEST(NewsCatogoryEntity, FillsAChannelWithIconsUnderTheImageBase)
{
    auto channel = NewsCatogoryEntity::fromJson(recordFixture("channel"), "http://img.example/", 1);

    auto expected = localChannel();
    expectSameChannel(*channel, expected);
}

TEST(NewsCatogoryEntity, ComesBackFromAnArchiveWithoutItsHiddenFlag)
{
    registerModelArchiveClasses();
    auto channel = localChannel();
    channel.subscribed = true;

    auto rebuilt = base::KeyedArchive::unarchive<NewsCatogoryEntity>(base::KeyedArchive::archive(channel));

    ASSERT_TRUE(rebuilt);
    auto expected = channel;
    // localChannel() sets hidden to "1", so an empty text after the round trip can only mean that
    // the archive did not carry it.
    expected.hidden = "";
    expectSameChannel(*rebuilt, expected);
}

TEST(NewsCatogoryEntity, ArchivesTwelveKeysWithSubscribedAsAnInteger)
{
    registerModelArchiveClasses();
    auto channel = localChannel();
    channel.subscribed = true;

    base::KeyedArchiver coder;
    channel.encodeWithCoder(coder);

    std::set<std::string> keys;
    for (auto& [key, value] : coder.json().items())
        keys.insert(key);
    // Comparing whole sets catches an added key as well as a lost one. hidden is the one field of
    // expectSameChannel() that is absent here.
    EXPECT_EQ(keys, (std::set<std::string> { "cid", "upid", "typeName", "area", "up", "disporder", "icon", "icon_selected", "is_menu", "style", "position", "subscribed" }));
    // JSON numbers compare by value, so a stored 1.0 would also equal 1; the type needs a check of
    // its own.
    EXPECT_TRUE(coder.json()["subscribed"].is_number_integer());
    EXPECT_EQ(coder.json()["subscribed"], 1);
}

TEST(NewsCatogoryEntity, ReadsTheSubscriptionAnEarlierRunStored)
{
    registerModelArchiveClasses();
    // Registering again changes nothing.
    registerModelArchiveClasses();

    // These bytes come from a file and not from the encoder, so a renamed key fails here even if
    // encoding and decoding still agree with each other.
    auto channels = base::KeyedArchive::unarchiveList<NewsCatogoryEntity>(bytesOf(entityFixtureText("stored_subscription.json")));

    ASSERT_EQ(channels.size(), 3u);
    auto expected = localChannel();
    expected.hidden = "";
    expected.subscribed = true;
    expectSameChannel(*channels[0], expected);

    // Missing keys come back empty; any non-zero "subscribed" is true.
    NewsCatogoryEntity sparse;
    sparse.cid = "7";
    sparse.typeName = "体育";
    sparse.subscribed = true;
    expectSameChannel(*channels[1], sparse);

    expectSameChannel(*channels[2], NewsCatogoryEntity {});
}

TEST(NewsCatogoryEntity, RoundTripsAListOfChannels)
{
    registerModelArchiveClasses();
    auto first = std::make_shared<NewsCatogoryEntity>(localChannel());
    first->hidden = "";
    auto second = std::make_shared<NewsCatogoryEntity>();
    // The other fields keep their defaults, which shows that empty texts and zeros survive next to
    // a filled channel.
    second->cid = "-1";
    second->typeName = "新闻搜索";

    auto rebuilt = base::KeyedArchive::unarchiveList<NewsCatogoryEntity>(base::KeyedArchive::archiveList(std::vector { first, second }));

    ASSERT_EQ(rebuilt.size(), 2u);
    expectSameChannel(*rebuilt[0], *first);
    expectSameChannel(*rebuilt[1], *second);
}
