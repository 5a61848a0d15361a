#include "Paper/PaperIssueReader.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Request/HttpUpdate.h"
#include "platform/base/UserDefaults.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// An issue of two pages, the first with two areas, the second without.
std::string issueReply(const std::string& pdate, nlohmann::json extraVariable = nlohmann::json::object())
{
    nlohmann::json variable = {
        { "pdate", pdate },
        { "list", {
            { { "banci", "01" }, { "bname", "要闻" }, { "cover", "http://img/p1.jpg" }, { "thumb", "http://img/t1.jpg" },
                { "areas", { { { "points", "100,50;300,50;300,250;100,250" }, { "funcstr", "11" }, { "title", "甲" }, { "thumb", "a.jpg" } },
                    7,
                    { { "points", "0,0;10,0;10,10" }, { "funcstr", "12" }, { "title", "乙" } } } } },
            "not a page",
            { { "banci", "02" }, { "bname", "城市" }, { "cover", "http://img/p2.jpg" } },
        } },
    };
    variable.update(extraVariable);
    return nlohmann::json { { "Message", { { "messagestr", "success" }, { "messageval", "" } } }, { "variable", variable } }.dump();
}

const nlohmann::json kRange = { { "paper_min_date", "2016-02-28" }, { "paper_max_date", "2016-03-05" } };

}

TEST(PaperIssueRequest, AsksForThePagePictureAtTwiceThePointsOfTheScreensPage)
{
    struct Case {
        double screenHeight;
        const char* day;
        const char* date;
        const char* w;
        const char* h;
    };
    for (const Case& c : { Case { 568, "", "", "622", "888" }, Case { 480, "2016-03-05", "20160305", "498", "712" },
             Case { 667, "2016-3-5", "201635", "760", "1086" } }) {
        const auto fields = PaperIssueReader::requestFields(c.screenHeight, c.day);
        EXPECT_EQ(fields.at("date"), c.date) << c.screenHeight;
        EXPECT_EQ(fields.at("w"), c.w) << c.screenHeight;
        EXPECT_EQ(fields.at("h"), c.h) << c.screenHeight;
    }
    EXPECT_NE(PaperIssueReader::address().find("/kavu/paper.php?m=index"), std::string::npos);
}

TEST(PaperIssueReaderRead, ReadsEachKindOfReply)
{
    struct Case {
        const char* name;
        std::string body;
        const char* asked;
        bool success;
        size_t pages;
        const char* error;
        bool noRights;
        std::optional<std::string> newDate;
        const char* day;
    };
    const std::vector<Case> cases {
        { "a dated issue", issueReply("2016-03-05", kRange), "2016-03-05", true, 2, "", false, std::nullopt, "2016-03-05" },
        { "the latest issue", issueReply("2016-03-05", kRange), "", true, 2, "", false, "2016-03-05", "2016-03-05" },
        { "the latest issue without its date", issueReply("2016-03-05"), "", true, 2, "", false, std::nullopt, "" },
        { "a failure", R"({"Message":{"messagestr":"fail","messageval":"这一天没有出版的报纸"}})", "2016-03-01", false, 0,
            "这一天没有出版的报纸", false, std::nullopt, "2016-03-01" },
        { "no rights", R"({"level":"no_rights","error":"请完善信息","Message":{"messagestr":"success"},"variable":{"list":[{}]}})", "2016-03-05",
            false, 0, "", true, std::nullopt, "2016-03-05" },
        { "another level reads on", R"({"level":"need_login","error":"x","Message":{"messagestr":"success"},"variable":{"list":[{}]}})", "2016-03-05",
            true, 1, "", false, std::nullopt, "2016-03-05" },
        { "not JSON", "<html>", "2016-03-05", false, 0, "", false, std::nullopt, "2016-03-05" },
        { "not an object", "[1,2]", "2016-03-05", false, 0, "", false, std::nullopt, "2016-03-05" },
        { "success without a variable", R"({"Message":{"messagestr":"success"}})", "2016-03-05", false, 0, "", false, std::nullopt, "2016-03-05" },
    };
    for (const auto& c : cases) {
        const auto result = PaperIssueReader::read(c.body, c.asked);
        EXPECT_EQ(result.success, c.success) << c.name;
        EXPECT_EQ(result.pages.size(), c.pages) << c.name;
        EXPECT_EQ(result.errorMessage, c.error) << c.name;
        EXPECT_EQ(result.noRights, c.noRights) << c.name;
        EXPECT_EQ(result.newDate, c.newDate) << c.name;
        EXPECT_EQ(result.day, c.day) << c.name;
    }
    EXPECT_EQ(PaperIssueReader::read(cases[4].body, "2016-03-05").errorStirng, "请完善信息");
}

TEST(PaperIssueReaderRead, FillsPagesAndAreasWithTheDayTheDateAndTheEdition)
{
    const auto result = PaperIssueReader::read(issueReply("20160305", kRange), "");
    ASSERT_EQ(result.pages.size(), 2u);
    const auto& first = *result.pages[0];
    EXPECT_EQ(first.showTime, "2016-03-05");
    EXPECT_EQ(first.pdate, "20160305");
    EXPECT_EQ(first.banci, "01");
    EXPECT_EQ(first.bname, "要闻");
    EXPECT_EQ(first.cover, "http://img/p1.jpg");
    EXPECT_EQ(first.thumb, "http://img/t1.jpg");
    ASSERT_EQ(first.areas.size(), 2u) << "an area that is not an object is skipped";
    EXPECT_EQ(first.areas[0]->points, "100,50;300,50;300,250;100,250");
    EXPECT_EQ(first.areas[0]->funcstr, "11");
    EXPECT_EQ(first.areas[0]->date, "20160305");
    EXPECT_EQ(first.areas[0]->banci, "01");
    EXPECT_EQ(first.areas[0]->showTime, "2016-03-05");
    EXPECT_EQ(first.areas[1]->thumb, "");
    EXPECT_TRUE(result.pages[1]->areas.empty()) << "a page without areas";
    EXPECT_EQ(result.minDate, "2016-02-28");
    EXPECT_EQ(result.maxDate, "2016-03-05");
    EXPECT_FALSE(PaperIssueReader::read(issueReply("20160305", kRange), "2016-03-05").maxDate) << "a dated reply names no range";
}

namespace {

struct PaperIssueStore : ::testing::Test {
    testsupport::TestProcess process;
    DataBaseOperations& database = DataBaseOperations::shareInst();

    size_t areaRows(const std::string& date, const std::string& banci) { return database.getPaperAreaInfoAction_banci(date, banci).size(); }
};

}

TEST_F(PaperIssueStore, TheSameDayStoredTwiceOrAsTheLatestAndThenByDateKeepsOneCopy)
{
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160305", kRange), "")));
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160305"), "2016-03-05")));
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160305"), "2016-03-05")));
    const auto pages = database.getPaperListInfoAction("2016-03-05");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->banci, "01");
    EXPECT_EQ(pages[1]->banci, "02");
    EXPECT_EQ(areaRows("20160305", "01"), 2u);
    EXPECT_EQ(areaRows("20160305", "02"), 0u);
}

TEST_F(PaperIssueStore, AReplyThatIsNotAnIssueKeepsTheStoredDay)
{
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160305"), "2016-03-05")));
    for (const char* body : { R"({"Message":{"messagestr":"fail","messageval":"稍后再试"}})", R"({"level":"no_rights"})", "<html>", "" })
        (void)PaperIssueReader::store(PaperIssueReader::read(body, "2016-03-05"));
    EXPECT_EQ(database.getPaperListInfoAction("2016-03-05").size(), 2u);
    EXPECT_EQ(areaRows("20160305", "01"), 2u);
}

TEST_F(PaperIssueStore, TheLatestIssueKeepsItsRangeAndADatedOneLeavesIt)
{
    auto& defaults = base::UserDefaults::standard();
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160305", kRange), "")));
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMinDateKey), "2016-02-28");
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMaxDateKey), "2016-03-05");
    const nlohmann::json otherRange = { { "paper_min_date", "2015-01-01" }, { "paper_max_date", "2015-01-02" } };
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20150102", otherRange), "2015-01-02")));
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMaxDateKey), "2016-03-05");
    // A latest issue without a date is shown, not stored.
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160306"), "")));
    EXPECT_TRUE(database.getPaperListInfoAction("").empty());
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMaxDateKey), "2016-03-05");
}
