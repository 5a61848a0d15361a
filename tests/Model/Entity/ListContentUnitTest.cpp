/*
 * Checks how the fields shared by list rows are read from a reply item. The first tests fill a
 * whole unit through filled; the later ones call fillIcon, fillAbstract and fillTime alone, to see
 * how each treats odd values or a field that already has one. Together they pin which kinds of
 * value are accepted and what stays when one is not.
 */
#include "Model/Entity/ListContentUnit.h"

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"
#include "platform/base/DateFormat.h"

namespace {

// Starts from a new unit each time, so a field the item does not set shows its default.
ListContentUnit filled(const nlohmann::json& item)
{
    ListContentUnit unit;
    unit.fillListFields(item);
    return unit;
}

}

TEST(ListContentUnit, FillsEveryFieldOfAListItem)
{
    auto unit = filled(recordFixture("newsRow"));

    EXPECT_EQ(unit.title, "市区新建三座公园");
    EXPECT_EQ(unit.abstract, "今年将在城区新建三座口袋公园。");
    EXPECT_EQ(unit.author, "张晓");
    EXPECT_EQ(unit.ntime, "2016-03-05 08:07:09");
    EXPECT_EQ(unit.ndate, base::DateFormat::parse("2016-03-05 08:07:09", "yyyy-MM-dd HH:mm:ss"));
    // Needed besides the comparison, since two empty optionals also compare equal.
    EXPECT_TRUE(unit.ndate.has_value());
    EXPECT_EQ(unit.thumbImgaeUrl, "http://img.example/a.jpg");
    EXPECT_EQ(unit.func, "news");
    EXPECT_EQ(unit.intFunc, 0);
    EXPECT_EQ(unit.iconStr, "热");
    EXPECT_EQ(unit.funcstr, "1024");
    EXPECT_EQ(unit.src, "晚报");
    EXPECT_EQ(unit.cmtnum, "12");
    EXPECT_EQ(unit.good, "3");
    EXPECT_EQ(unit.showdate, 1);
    EXPECT_EQ(unit.show_cmtnum, 1);
    EXPECT_EQ(unit.show_cmtnum_0, 0);
    EXPECT_EQ(unit.show_good, 1);
    EXPECT_EQ(unit.show_good_0, 0);
    EXPECT_EQ(unit.sale_type, "");
    EXPECT_EQ(unit.tid, "");
}

TEST(ListContentUnit, TakesCountsOnlyWhenTheyAreStrings)
{
    struct Case {
        const char* item;
        const char* cmtnum;
        const char* good;
    };
    // A number is not turned into text: 12 gives an empty count, while the string "0" is kept as
    // it is.
    const Case cases[] = {
        { R"({"cmtnum": "12", "good": "0"})", "12", "0" },
        { R"({"cmtnum": 12, "good": 3})", "", "" },
        { R"({"cmtnum": null, "good": ["3"]})", "", "" },
        { R"({"cmtnum": "", "good": "7"})", "", "7" },
    };
    for (auto& c : cases) {
        auto unit = filled(nlohmann::json::parse(c.item));
        EXPECT_EQ(unit.cmtnum, c.cmtnum) << c.item;
        EXPECT_EQ(unit.good, c.good) << c.item;
    }
}

TEST(ListContentUnit, ReadsTheDisplaySwitchesOnlyFromAnObject)
{
    // The first value is an array of ones, so reading switches by position instead of by name
    // would show up in the sum.
    for (auto* setting : { R"([1, 1, 1, 1, 1])", R"("show_date")", "null", "1" }) {
        auto item = nlohmann::json::parse(std::string(R"({"client_setting": )") + setting + "}");
        auto unit = filled(item);
        EXPECT_EQ(unit.showdate + unit.show_cmtnum + unit.show_cmtnum_0 + unit.show_good + unit.show_good_0, 0) << setting;
    }

    // A switch may be a string or a number: "1" becomes 1 and 2 stays 2, not reduced to 1. The
    // absent show_date stays 0.
    auto unit = filled(nlohmann::json::parse(R"({"client_setting": {"show_good_0": "1", "show_cmtnum_0": 2}})"));
    EXPECT_EQ(unit.show_good_0, 1);
    EXPECT_EQ(unit.show_cmtnum_0, 2);
    EXPECT_EQ(unit.showdate, 0);
}

TEST(ListContentUnit, StoresTheIconNewsAsNoText)
{
    struct Case {
        const char* icon;
        const char* expected;
    };
    // Only the exact text "news" is dropped; another case or a trailing space makes it an ordinary
    // label.
    const Case cases[] = { { "news", "" }, { "News", "News" }, { "news ", "news " }, { "独家", "独家" } };
    for (auto& c : cases) {
        ListContentUnit unit;
        unit.fillIcon(nlohmann::json { { "icon", c.icon } });
        EXPECT_EQ(unit.iconStr, c.expected) << c.icon;
    }
}

TEST(ListContentUnit, KeepsTheSummaryWhenTheReplyHasNullForIt)
{
    ListContentUnit unit;
    // Gives the field a value first, so that keeping it can be told from clearing it.
    unit.abstract = "earlier";
    unit.fillAbstract(nlohmann::json::parse(R"({"description": null})"), "description");
    EXPECT_EQ(unit.abstract, "earlier");

    // The key is an argument, so the same method reads the summary from "description" or from
    // "abstract", and a string replaces the earlier text.
    unit.fillAbstract(nlohmann::json::parse(R"({"abstract": "专题导语"})"), "abstract");
    EXPECT_EQ(unit.abstract, "专题导语");
}

TEST(ListContentUnit, KeepsATimeThatIsNoDateAsTextWithoutADate)
{
    ListContentUnit unit;
    unit.fillTime(nlohmann::json::parse(R"({"ntime": "昨天"})"), "ntime");
    EXPECT_EQ(unit.ntime, "昨天");
    EXPECT_FALSE(unit.ndate.has_value());

    // The same unit is filled again: a day without a time of day is also accepted and now sets the
    // date that was absent.
    unit.fillTime(nlohmann::json::parse(R"({"ntime": "2016-03-05"})"), "ntime");
    EXPECT_EQ(unit.ndate, base::DateFormat::parse("2016-03-05", "yyyy-MM-dd"));
}
