/*
 * Archives small records and checks what comes back, from good input and from bad. The records
 * write and read their fields through a coder under text keys, and an initializer registers their
 * classes by name, so that a "$class" tag can be turned into an object. Some tests go out through
 * archive and back through unarchive; others feed in hand-written JSON and so pin the stored
 * format too. A bad field falls back to a default, while a bad whole gives null or an empty list.
 */
#include "platform/base/KeyedArchive.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/base/UserDefaults.h"
#include "support/TestProcess.h"

using base::Date;
using base::KeyedArchive;
using base::KeyedArchiver;
using base::KeyedUnarchiver;

namespace {

// Both methods must name the same keys: a field read under a key that was not written comes back
// as its default.
struct Child : base::Coding {
    std::string name;
    int32_t rank = 0;

    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.encode("name", name);
        coder.encode("rank", rank);
    }
    void initWithCoder(const KeyedUnarchiver& coder) override
    {
        name = coder.decodeString("name");
        rank = coder.decodeInt32("rank");
    }
};

struct SpecialChild : Child {
    std::string extra;

    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        // The base writes into the same coder, so its keys and "extra" share one record and must
        // differ.
        Child::encodeWithCoder(coder);
        coder.encode("extra", extra);
    }
    void initWithCoder(const KeyedUnarchiver& coder) override
    {
        Child::initWithCoder(coder);
        extra = coder.decodeString("extra");
    }
};

// The tests leave noDate and noChild unset, so a round trip also covers an empty optional and a
// null pointer.
struct Sample : base::Coding {
    std::string text;
    int32_t small = 0;
    int64_t big = 0;
    double ratio = 0;
    bool flag = false;
    std::optional<Date> date;
    std::optional<Date> noDate;
    std::shared_ptr<Child> child;
    std::shared_ptr<Child> noChild;
    std::vector<std::shared_ptr<Child>> children;

    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.encode("text", text);
        coder.encode("small", small);
        coder.encode("big", big);
        coder.encode("ratio", ratio);
        coder.encode("flag", flag);
        coder.encode("date", date);
        coder.encode("noDate", noDate);
        coder.encode("child", child);
        coder.encode("noChild", noChild);
        coder.encode("children", children);
    }
    void initWithCoder(const KeyedUnarchiver& coder) override
    {
        text = coder.decodeString("text");
        small = coder.decodeInt32("small");
        big = coder.decodeInt64("big");
        ratio = coder.decodeDouble("ratio");
        flag = coder.decodeBool("flag");
        date = coder.decodeDate("date");
        noDate = coder.decodeDate("noDate");
        child = coder.decodeObject<Child>("child");
        noChild = coder.decodeObject<Child>("noChild");
        children = coder.decodeList<Child>("children");
    }
};

std::shared_ptr<Child> makeChild(std::string name, int32_t rank)
{
    auto child = std::make_shared<Child>();
    child->name = std::move(name);
    child->rank = rank;
    return child;
}

// A view made from a plain literal ends at its first zero byte, so data holding one has to be
// spelled out as numbers.
std::vector<uint8_t> bytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

// Registered once, before any test runs.
[[maybe_unused]] const bool recordsRegistered = [] {
    // These names are part of the stored format: the hand-written archives below carry them in
    // "$class".
    KeyedArchive::registerClass<Child>("Child");
    KeyedArchive::registerClass<SpecialChild>("SpecialChild");
    KeyedArchive::registerClass<Sample>("Sample");
    return true;
}();

}

TEST(KeyedArchive, RoundTripsARecordWithEveryFieldKind)
{
    Sample sample;
    sample.text = "频道 \"quoted\"";
    sample.small = std::numeric_limits<int32_t>::min();
    // This is 2^63 - 1, while a double holds 53 significant bits, so a detour through floating
    // point would change it.
    sample.big = std::numeric_limits<int64_t>::max();
    sample.ratio = 0.5625;
    sample.flag = true;
    sample.date = Date { 1450000000.987654321 };
    // Here \xe6\x96 begins a three-byte UTF-8 sequence that is cut short, and \xff occurs in no
    // UTF-8 text.
    sample.child = makeChild("nested \xe6\x96 \xff", 3);
    sample.children = { makeChild("a", 1), makeChild("b", 2) };

    auto again = KeyedArchive::unarchive<Sample>(KeyedArchive::archive(sample));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text, sample.text);
    EXPECT_EQ(again->small, sample.small);
    EXPECT_EQ(again->big, sample.big);
    EXPECT_EQ(again->ratio, sample.ratio);
    EXPECT_TRUE(again->flag);
    EXPECT_EQ(again->date, sample.date);
    EXPECT_EQ(again->noDate, std::nullopt);
    ASSERT_TRUE(again->child);
    EXPECT_EQ(again->child->name, "nested \xe6\x96 \xff") << "a text that is not UTF-8 keeps its bytes";
    EXPECT_EQ(again->child->rank, 3);
    EXPECT_EQ(again->noChild, nullptr);
    ASSERT_EQ(again->children.size(), 2u);
    EXPECT_EQ(again->children[0]->name, "a");
    EXPECT_EQ(again->children[1]->rank, 2);
}

TEST(KeyedArchive, NestedRecordsKeepTheirOwnClass)
{
    auto special = std::make_shared<SpecialChild>();
    special->name = "special";
    special->extra = "more";
    Sample sample;
    sample.child = special;
    sample.children = { makeChild("plain", 0), special };

    auto again = KeyedArchive::unarchive<Sample>(KeyedArchive::archive(sample));
    ASSERT_TRUE(again);
    // The field is declared as Child, so this cast succeeds only if the object was made from its
    // stored class, not from the type the decoder was asked for.
    auto child = std::dynamic_pointer_cast<SpecialChild>(again->child);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->extra, "more");
    ASSERT_EQ(again->children.size(), 2u);
    EXPECT_FALSE(std::dynamic_pointer_cast<SpecialChild>(again->children[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<SpecialChild>(again->children[1]));
}

TEST(KeyedArchive, ListsRoundTripAndSkipElementsOfOtherClasses)
{
    std::vector<std::shared_ptr<Child>> list = { makeChild("one", 1), makeChild("two", 2) };
    auto again = KeyedArchive::unarchiveList<Child>(KeyedArchive::archiveList(list));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]->name, "one");
    EXPECT_EQ(again[1]->name, "two");

    // Of six elements one is kept. Sample is registered but is no Child, null and 7 are not
    // records, one record has no tag, and "Unknown" was never registered. The rejected ones leave
    // no null entries behind.
    auto mixed = KeyedArchive::unarchiveList<Child>(bytes(R"([
        {"$class": "Sample"}, null, 7, {"name": "untagged"}, {"$class": "Unknown"},
        {"$class": "Child", "name": "kept"}
    ])"));
    ASSERT_EQ(mixed.size(), 1u);
    EXPECT_EQ(mixed[0]->name, "kept");
    EXPECT_TRUE(KeyedArchive::unarchiveList<Child>(KeyedArchive::archiveList(std::vector<std::shared_ptr<Child>> {})).empty());
}

TEST(KeyedArchive, MissingKeysAndWrongKindsDecodeToDefaults)
{
    // Each value has the wrong kind for its key, and none is converted: the text "12" does not
    // become 12, and a bare number is not a date, which needs its "$date" tag. A record of another
    // class gives a null child, and a single record is not taken for a list of one. The flag key
    // is missing altogether.
    auto sample = KeyedArchive::unarchive<Sample>(bytes(R"({
        "$class": "Sample",
        "text": 5, "small": "12", "big": [1], "ratio": {"$date": 1}, "date": 1450000000,
        "child": {"$class": "Sample"}, "children": {"$class": "Child"}
    })"));
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->text, "");
    EXPECT_EQ(sample->small, 0);
    EXPECT_EQ(sample->big, 0);
    EXPECT_EQ(sample->ratio, 0.0);
    EXPECT_FALSE(sample->flag);
    EXPECT_EQ(sample->date, std::nullopt);
    EXPECT_EQ(sample->child, nullptr);
    EXPECT_TRUE(sample->children.empty());

    auto empty = KeyedArchive::unarchive<Sample>(bytes(R"({"$class": "Sample"})"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text, "");
    EXPECT_EQ(empty->big, 0);
}

TEST(KeyedArchive, NumbersReadAsOneAnother)
{
    struct Case {
        const char* archive;
        int32_t rank;
    };
    // Fractions are cut toward zero, so -3.7 gives -3 where rounding down would give -4. 3e10 is
    // beyond the int32_t range and stops at its maximum, 2147483647, instead of wrapping.
    const Case cases[] = {
        { R"({"$class": "Child", "rank": 12.9})", 12 },
        { R"({"$class": "Child", "rank": -3.7})", -3 },
        { R"({"$class": "Child", "rank": 3e10})", std::numeric_limits<int32_t>::max() },
        { R"({"$class": "Child", "rank": true})", 1 },
    };
    for (auto& c : cases) {
        auto child = KeyedArchive::unarchive<Child>(bytes(c.archive));
        ASSERT_TRUE(child) << c.archive;
        EXPECT_EQ(child->rank, c.rank) << c.archive;
    }
    // An integer stored for a flag reads as true when non-zero.
    auto sample = KeyedArchive::unarchive<Sample>(bytes(R"({"$class": "Sample", "flag": 5})"));
    ASSERT_TRUE(sample);
    EXPECT_TRUE(sample->flag);
}

TEST(KeyedArchive, BrokenBytesOrAnotherClassGiveNothing)
{
    auto archive = KeyedArchive::archive(*makeChild("x", 1));
    // Half of a valid archive, so the record is never closed.
    std::vector<uint8_t> truncated(archive.begin(), archive.begin() + archive.size() / 2);
    const std::vector<uint8_t> broken[] = {
        {},
        bytes("garbage"),
        truncated,
        bytes("{\"name\": \"no tag\"}"),
        bytes("{\"$class\": \"Unknown\"}"),
        bytes("{\"$class\": 5}"),
        bytes("[{\"$class\": \"Child\"}]"),
        { 0xff, 0x00, 0x7b },
    };
    for (auto& data : broken)
        EXPECT_EQ(KeyedArchive::unarchive<Child>(data), nullptr);
    // The bytes are valid here, but they hold a Child, which is neither a Sample nor a list.
    EXPECT_EQ(KeyedArchive::unarchive<Sample>(archive), nullptr);
    EXPECT_TRUE(KeyedArchive::unarchiveList<Child>(archive).empty());
    EXPECT_TRUE(KeyedArchive::unarchiveList<Child>(truncated).empty());
}

TEST(KeyedArchive, AnArchiveStoredInUserDefaultsSurvivesARelaunch)
{
    testsupport::TestProcess process;
    auto file = process.home() / "Library" / "Preferences" / "defaults.json";
    std::vector<std::shared_ptr<Child>> list = { makeChild("first", 1), makeChild("second", 2) };
    {
        // The inner scope ends this object before another opens the same file, so what the second
        // one reads must have come from the disk.
        base::UserDefaults defaults(file);
        defaults.set("NewsSubscribeForum0", KeyedArchive::archiveList(list));
        ASSERT_TRUE(defaults.synchronize());
    }
    base::UserDefaults relaunched(file);
    // The archive has to come back as Data, not as text or a list, for data() below to return the
    // bytes that were stored.
    EXPECT_EQ(relaunched.object("NewsSubscribeForum0").kind(), base::Value::Kind::Data);
    auto again = KeyedArchive::unarchiveList<Child>(relaunched.data("NewsSubscribeForum0"));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1]->name, "second");
}
