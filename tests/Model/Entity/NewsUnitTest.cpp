/*
 * Checks how a news row takes its fields and pictures from JSON and how its kind text becomes a
 * number. fillPics() and changeFunc() are also called directly on units with preset values, which
 * shows when each of them leaves the earlier value alone.
 */
#include "Model/Entity/NewsUnit.h"

#include <vector>

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"

TEST(NewsUnit, FillsARowWithItsPicturesAndLayout)
{
    auto unit = NewsUnit::fromJson(recordFixture("newsRow"));

    EXPECT_EQ(unit->title, "市区新建三座公园");
    EXPECT_EQ(unit->cmtnum, "12");
    EXPECT_EQ(unit->pics, (std::vector<std::string> { "http://img.example/1.jpg", "http://img.example/2.jpg" }));
    EXPECT_EQ(unit->show_type, 2);
    EXPECT_FALSE(unit->isNav);
    EXPECT_EQ(unit->intFunc, 0);
}

TEST(NewsUnit, TakesPicturesOnlyFromANonEmptyArray)
{
    for (auto* pics : { "[]", R"("a.jpg")", R"({"0": "a.jpg"})", "null" }) {
        NewsUnit unit;
        // The preset picture tells "left alone" from "cleared": an empty array, a text, an object
        // and null must all keep it.
        unit.pics = { "earlier.jpg" };
        unit.fillPics(nlohmann::json::parse(std::string(R"({"pics": )") + pics + "}"));
        EXPECT_EQ(unit.pics, std::vector<std::string> { "earlier.jpg" }) << pics;
        EXPECT_FALSE(unit.hasPics) << pics;
    }
}

TEST(NewsUnit, KnowsAPicturesListWithoutAddresses)
{
    // Such a row still takes the multi-picture cell, with the height of a plain row.
    NewsUnit unit;
    // The array has two elements, so hasPics is set, but neither null nor an object is an address,
    // so pics stays empty. Code that needs an address must look at pics and not at hasPics.
    unit.fillPics(nlohmann::json::parse(R"({"pics": [null, {"url": "a.jpg"}]})"));
    EXPECT_TRUE(unit.pics.empty());
    EXPECT_TRUE(unit.hasPics);
}

TEST(NewsUnit, CodesOnlyTheExactKindTexts)
{
    struct Case {
        const char* func;
        int32_t intFunc;
    };
    const Case cases[] = {
        { "ad", 18 }, { "album", 19 }, { "zt", 20 }, { "active", 21 }, { "video", 22 }, { "news", 23 },
        { "rec", 24 }, { "top", 25 }, { "web", 26 },
        // Anything else leaves the earlier code.
        { "Web", 7 }, { "web ", 7 }, { "list", 7 }, { "notice", 7 }, { "", 7 },
    };
    for (auto& c : cases) {
        NewsUnit unit;
        // 7 is not among the codes 18 to 26, so finding it afterwards proves that changeFunc() did
        // not write. "Web" and "web " show that case and trailing spaces count.
        unit.intFunc = 7;
        unit.func = c.func;
        unit.changeFunc();
        EXPECT_EQ(unit.intFunc, c.intFunc) << '"' << c.func << '"';
    }
}
