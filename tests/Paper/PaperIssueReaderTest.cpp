/*
 * Checks how a reply for one day's newspaper issue becomes pages and areas, and how those reach
 * the database and the settings. Most tests build a JSON body with issueReply, hand it to read
 * together with the day asked for, and either inspect the Result or pass it on to store. An empty
 * day asks for the latest issue, and such a reply alone may carry a date range. The store tests
 * share one database and one set of user defaults through a fixture, so the order of stores inside
 * a test matters: a good issue goes in first, then the reply that must leave it alone.
 */
#include "Paper/PaperIssueReader.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Request/HttpUpdate.h"
#include "platform/base/UserDefaults.h"
#include "Model/Entity/PaperlistEntity.h"
#include "support/DataBaseOperationsTestApi.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>

namespace {

// An issue of two pages, the first with two areas, the second without.
std::string issueReply(const std::string& pdate, nlohmann::json extraVariable = nlohmann::json::object())
{
    // The number 7 among the areas and the text "not a page" among the pages are planted on
    // purpose. A reader that skips entries which are not objects still arrives at two pages and
    // two areas, the counts the tests below rely on.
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
    // The update replaces keys that already exist, so a test can add a range or swap the whole
    // "list" through the same argument.
    variable.update(extraVariable);
    return nlohmann::json { { "Message", { { "messagestr", "success" }, { "messageval", "" } } }, { "variable", variable } }.dump();
}

// The latest date equals the day most replies here are dated with. An undated reply with this
// range is therefore filed under 2016-03-05.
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
    // For a screen 568 high the page is 444 high: doubled that is 888, and 444 * 0.7 = 310.8
    // doubled is 621.6, sent rounded as 622. The date only loses its dashes and gains no padding,
    // so "2016-3-5" goes out as "201635", and an empty day stays empty.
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
    // The expected fields of a Result. The day is the one asked for, whatever the reply says; only
    // when none was asked for can it come from the reply.
    struct Case {
        const char* name;
        std::string body;
        const char* asked;
        bool success;
        size_t pages;
        const char* error;
        bool noRights;
        // Set only for an undated request whose reply names a latest date. A dated request leaves
        // it empty even when the reply carries a range.
        std::optional<std::string> newDate;
        const char* day;
    };
    // The third case has a pdate but no range: it still reads as a success with two pages, yet has
    // neither a new date nor a day. Of the two replies with a level, only "no_rights" stops the
    // reading, though its messagestr says success; "need_login" is read like a plain issue.
    const std::vector<Case> cases {
        { "a dated issue", issueReply("2016-03-05", kRange), "2016-03-05", true, 2, "", false, std::nullopt, "2016-03-05" },
        { "the latest issue", issueReply("2016-03-05", kRange), "", true, 2, "", false, "2016-03-05", "2016-03-05" },
        { "the latest issue without its date", issueReply("2016-03-05"), "", true, 2, "", false, std::nullopt, "" },
        { "a failure", R"({"Message":{"messagestr":"fail","messageval":"这一天没有出版的报纸"}})", "2016-03-01", false, 0,
            "这一天没有出版的报纸", false, std::nullopt, "2016-03-01" },
        { "no rights", R"({"level":"no_rights","error":"请完善信息","Message":{"messagestr":"success"},"variable":{"list":[{}]}})", "2016-03-05",
            false, 0, "", true, std::nullopt, "2016-03-05" },
        { "another level reads on",
            R"({"level":"need_login","error":"x","Message":{"messagestr":"success"},"variable":{"pdate":"20160305","list":[{"banci":"01","cover":""}]}})",
            "2016-03-05", true, 1, "", false, std::nullopt, "2016-03-05" },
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
    // Index 4 is the "no rights" case, so a case inserted before it must move this index too. The
    // text of the "error" key lands in errorStirng, while errorMessage stays empty for the same
    // reply.
    EXPECT_EQ(PaperIssueReader::read(cases[4].body, "2016-03-05").errorStirng, "请完善信息");
}

TEST(PaperIssueReaderRead, FillsPagesAndAreasWithTheDayTheDateAndTheEdition)
{
    const auto result = PaperIssueReader::read(issueReply("20160305", kRange), "");
    ASSERT_EQ(result.pages.size(), 2u);
    const auto& first = *result.pages[0];
    // The issue's date is kept in two spellings: showTime is the day with dashes, and pdate is the
    // text just as the reply wrote it. Areas get the second one as their date, and both are needed
    // later because pages and areas are looked up by different spellings.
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
    // The second area has no "thumb" key; a missing text is read as an empty one and the area is
    // kept.
    EXPECT_EQ(first.areas[1]->thumb, "");
    EXPECT_TRUE(result.pages[1]->areas.empty()) << "a page without areas";
    EXPECT_EQ(result.minDate, "2016-02-28");
    EXPECT_EQ(result.maxDate, "2016-03-05");
    EXPECT_FALSE(PaperIssueReader::read(issueReply("20160305", kRange), "2016-03-05").maxDate) << "a dated reply names no range";
}

// A success that carries no issue, or an issue date that is not a day, is read as a reply that
// cannot be read: no pages, no range, nothing to store.
TEST(PaperIssueReaderRead, ASuccessWithoutAnIssueOrWithAnIssueDateThatIsNoDayIsUnreadable)
{
    const nlohmann::json good = nlohmann::json::parse(issueReply("20160305", kRange));
    // Starts from a fresh copy of the good reply for each body, so a case differs from a readable
    // issue in a single key and its failure can be put down to that key.
    auto with = [&](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json reply = good;
        change(reply["variable"]);
        return reply.dump();
    };
    // The inner lambda captures by value because it outlives the call to set that made it. The key
    // is copied as a pointer only, which holds for string literals.
    const auto set = [](const char* key, nlohmann::json value) { return [=](nlohmann::json& variable) { variable[key] = value; }; };
    // The cases cover a missing, empty or wrongly typed list, then a pdate and a latest date that
    // are no calendar day. In the list without a usable page, the first entry lacks its number,
    // the second its picture, and the third is not an object. The largest unsigned 64-bit value
    // does not fit a signed integer, so a reader must check the range before it converts.
    const std::vector<std::pair<const char*, std::string>> bodies {
        { "no list", with([](nlohmann::json& variable) { variable.erase("list"); }) },
        { "an empty list", with(set("list", nlohmann::json::array())) },
        { "a list that is an object", with(set("list", { { "banci", "01" }, { "cover", "c.jpg" } })) },
        { "a list that is a text", with(set("list", "01,02")) },
        { "a list of null", with(set("list", nullptr)) },
        { "no page with its number and picture", with(set("list", { { { "bname", "要闻" }, { "cover", "c.jpg" } }, { { "banci", "02" } }, 3 })) },
        { "no issue date", with([](nlohmann::json& variable) { variable.erase("pdate"); }) },
        { "a huge number", with(set("pdate", 99999999999999999999.0)) },
        { "a huge whole number", with(set("pdate", uint64_t(18446744073709551615u))) },
        { "a negative number", with(set("pdate", -20160305)) },
        { "a float", with(set("pdate", 20160305.5)) },
        { "a text that is no date", with(set("pdate", "yesterday")) },
        { "a day not in the calendar", with(set("pdate", "2016-02-30")) },
        { "a date with a time", with(set("pdate", "2016-03-05 08:00")) },
        { "a latest date that is a float", with(set("paper_max_date", 2016.0305)) },
        { "a latest date that is no date", with(set("paper_max_date", "max")) },
        { "a latest date that is an object", with(set("paper_max_date", nlohmann::json::object())) },
    };
    for (const auto& [name, body] : bodies) {
        const auto result = PaperIssueReader::read(body, "");
        EXPECT_FALSE(result.success) << name;
        EXPECT_TRUE(result.pages.empty()) << name;
        EXPECT_EQ(result.errorMessage, "") << name;
        // One check for three optionals: it fails as soon as a single one of them holds a value.
        EXPECT_FALSE(result.minDate || result.maxDate || result.newDate) << name;
        EXPECT_EQ(result.day, "") << name;
        // The day asked for survives an unreadable reply, whereas the undated request above ends
        // with an empty day.
        EXPECT_EQ(PaperIssueReader::read(body, "2016-03-05").day, "2016-03-05") << name;
    }
}

TEST(PaperIssueReaderRead, AnIssueDateIsADayAsATextOrAWholeNumber)
{
    struct Case {
        nlohmann::json pdate;
        const char* stored;
    };
    // A whole number is stored as its digits, and a text keeps its own spelling. The last case is
    // dated 2016-02-29 but still expects a new date of 2016-03-05, which shows that newDate
    // follows the range's latest date and not pdate.
    for (const Case& c : { Case { "2016-03-05", "2016-03-05" }, Case { "20160305", "20160305" }, Case { 20160305, "20160305" },
             Case { "2016-02-29", "2016-02-29" } }) {
        nlohmann::json reply = nlohmann::json::parse(issueReply("x", kRange));
        reply["variable"]["pdate"] = c.pdate;
        const auto result = PaperIssueReader::read(reply.dump(), "");
        ASSERT_TRUE(result.success) << c.pdate;
        EXPECT_EQ(result.pages[0]->pdate, c.stored) << c.pdate;
        EXPECT_EQ(result.newDate, "2016-03-05") << c.pdate;
    }
    // The start of the range alone that is no day is left out; the issue reads on.
    nlohmann::json reply = nlohmann::json::parse(issueReply("20160305", kRange));
    // A bad earliest date costs only itself. A bad latest date makes an undated reply unreadable
    // as a whole, as the table of bodies above shows.
    reply["variable"]["paper_min_date"] = 1.5e300;
    const auto result = PaperIssueReader::read(reply.dump(), "");
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.minDate);
    EXPECT_EQ(result.maxDate, "2016-03-05");
}

TEST(PaperIssueReaderRead, APageWithoutItsNumberOrPictureIsSkipped)
{
    // Seven of the nine entries must go. The number has to be a text that is not empty or a whole
    // number, so 1.5 fails while 6 passes as "6". The picture has to be a text, but an empty one
    // is enough, which keeps the last entry.
    const nlohmann::json list = {
        { { "bname", "无版号" }, { "cover", "c.jpg" } },
        { { "banci", "" }, { "cover", "c.jpg" } },
        { { "banci", nullptr }, { "cover", "c.jpg" } },
        { { "banci", 1.5 }, { "cover", "c.jpg" } },
        { { "banci", "02" }, { "bname", "无图" } },
        { { "banci", "03" }, { "cover", nullptr } },
        { { "banci", "04" }, { "cover", 7 } },
        { { "banci", "05" }, { "cover", "http://img/p5.jpg" } },
        { { "banci", 6 }, { "cover", "" } },
    };
    const auto result = PaperIssueReader::read(issueReply("20160305", { { "list", list } }), "2016-03-05");
    ASSERT_TRUE(result.success);
    ASSERT_EQ(result.pages.size(), 2u);
    EXPECT_EQ(result.pages[0]->banci, "05");
    EXPECT_EQ(result.pages[0]->cover, "http://img/p5.jpg");
    EXPECT_EQ(result.pages[1]->banci, "6");
}

TEST(PaperIssueReaderRead, KeepsTheFirstPagesOfADayAndTheFirstAreasOfAPage)
{
    // Both counts go past their limits by different amounts, so the expected sizes can come only
    // from the limits.
    constexpr size_t pages = PaperlistEntity::kMaxPagesPerDay + 5;
    constexpr size_t areas = PaperlistEntity::kMaxAreasPerPage + 7;
    auto list = nlohmann::json::array();
    // This entry has no number or picture. It stands first to show that the limit counts pages
    // that were kept, not entries read: the first page kept is still "0", and the last one is the
    // limit minus one.
    list.push_back({ { "bname", "skipped" } });
    for (size_t p = 0; p < pages; ++p) {
        auto items = nlohmann::json::array();
        for (size_t a = 0; a < areas; ++a)
            items.push_back({ { "points", "0,0;1,0;1,1" }, { "funcstr", std::to_string(a) } });
        list.push_back({ { "banci", std::to_string(p) }, { "cover", "c.jpg" }, { "areas", items } });
    }
    const auto result = PaperIssueReader::read(issueReply("20160305", { { "list", list } }), "2016-03-05");
    ASSERT_EQ(result.pages.size(), PaperlistEntity::kMaxPagesPerDay);
    EXPECT_EQ(result.pages.front()->banci, "0");
    EXPECT_EQ(result.pages.back()->banci, std::to_string(PaperlistEntity::kMaxPagesPerDay - 1));
    for (const auto& page : result.pages) {
        ASSERT_EQ(page->areas.size(), PaperlistEntity::kMaxAreasPerPage) << page->banci;
        EXPECT_EQ(page->areas.front()->funcstr, "0");
        EXPECT_EQ(page->areas.back()->funcstr, std::to_string(PaperlistEntity::kMaxAreasPerPage - 1));
    }
}

namespace {

// Members are initialised in the order they are declared, so the test process is set up before
// shareInst is called. Keep process first.
struct PaperIssueStore : ::testing::Test {
    testsupport::TestProcess process;
    DataBaseOperations& database = DataBaseOperations::shareInst();

    // Takes the date as the reply spelled it, such as "20160305". Page lookups in these tests take
    // the day with dashes.
    size_t areaRows(const std::string& date, const std::string& banci) { return database.getPaperAreaInfoAction_banci(date, banci).size(); }
};

}

TEST_F(PaperIssueStore, TheSameDayStoredTwiceOrAsTheLatestAndThenByDateKeepsOneCopy)
{
    // This reply is undated and gets its day from the range; the next two are asked for by date.
    // All three mean 2016-03-05, so two pages and two areas must remain, not six of each.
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
    // The bodies run from a refusal through text that is not JSON to successes with no list, a
    // list of the wrong type, and a page without number or picture. What store returns is left
    // open here; only the rows that remain count.
    for (const char* body : { R"({"Message":{"messagestr":"fail","messageval":"稍后再试"}})", R"({"level":"no_rights"})", "<html>", "",
             R"({"Message":{"messagestr":"success"},"variable":{"pdate":"20160305"}})",
             R"({"Message":{"messagestr":"success"},"variable":{"pdate":"20160305","list":{}}})",
             R"({"Message":{"messagestr":"success"},"variable":{"pdate":"20160305","list":[{"bname":"空"}]}})" })
        (void)PaperIssueReader::store(PaperIssueReader::read(body, "2016-03-05"));
    EXPECT_EQ(database.getPaperListInfoAction("2016-03-05").size(), 2u);
    EXPECT_EQ(areaRows("20160305", "01"), 2u);
}

TEST_F(PaperIssueStore, ALatestIssueWithADateThatIsNoDayStoresNothing)
{
    auto& defaults = base::UserDefaults::standard();
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160305", kRange), "")));
    // The first value is 2 to the power of 63 as a float, the second has a fraction, and the third
    // names a thirteenth month. None is a day, so the reply has no day to be stored under,
    // although its pdate and its earliest date are readable.
    const nlohmann::json wrongKinds[] = {
        { { "paper_min_date", "2016-02-28" }, { "paper_max_date", 9.2233720368547758e18 } },
        { { "paper_min_date", "2016-02-28" }, { "paper_max_date", 20160306.25 } },
        { { "paper_min_date", "2016-02-28" }, { "paper_max_date", "2016-13-01" } },
    };
    for (const auto& range : wrongKinds)
        (void)PaperIssueReader::store(PaperIssueReader::read(issueReply("20160306", range), ""));
    (void)PaperIssueReader::store(PaperIssueReader::read(issueReply("1e+30", kRange), ""));
    (void)PaperIssueReader::store(PaperIssueReader::read(issueReply("-9223372036854775808", kRange), "2016-03-06"));
    // The reply dated "1e+30" came with a good range that ends on 2016-03-05. Had it been stored,
    // it would have replaced that day's pages, so the pdate of the first page is checked below as
    // well as the number of pages.
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMaxDateKey), "2016-03-05");
    const auto pages = database.getPaperListInfoAction("2016-03-05");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->pdate, "20160305");
    EXPECT_EQ(database.latestPaperDay(), "2016-03-05");
}

TEST_F(PaperIssueStore, TheLatestIssueKeepsItsRangeAndADatedOneLeavesIt)
{
    auto& defaults = base::UserDefaults::standard();
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160305", kRange), "")));
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMinDateKey), "2016-02-28");
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMaxDateKey), "2016-03-05");
    // These dates differ from the stored range at both ends, so a dated reply that wrote its range
    // would show up in the settings.
    const nlohmann::json otherRange = { { "paper_min_date", "2015-01-01" }, { "paper_max_date", "2015-01-02" } };
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20150102", otherRange), "2015-01-02")));
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMaxDateKey), "2016-03-05");
    // A latest issue without a date is shown, not stored.
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160306"), "")));
    // Without a latest date the result has an empty day. Store reports success for it but must not
    // leave rows filed under that empty day.
    EXPECT_TRUE(database.getPaperListInfoAction("").empty());
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMaxDateKey), "2016-03-05");
}

// The range of a latest issue and its day's rows land together: when the rows cannot be stored,
// the range stays as it was, beside the days it was written with.
TEST_F(PaperIssueStore, ALatestIssueWhoseDayCannotBeStoredLeavesTheRange)
{
    auto& defaults = base::UserDefaults::standard();
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160305", kRange), "")));
    // The flag makes sure the table is really gone; otherwise the failed store expected below
    // would not be tested by a missing table.
    bool broken = false;
    (void)database.inDatabase([&](SqlDatabase& db) { broken = db.executeUpdate("drop table PaperAreaInfo"); });
    ASSERT_TRUE(broken);

    // Both ends differ from kRange, so a write of either one would be noticed.
    const nlohmann::json nextRange = { { "paper_min_date", "2016-02-29" }, { "paper_max_date", "2016-03-06" } };
    EXPECT_FALSE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160306", nextRange), "")));
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMinDateKey), "2016-02-28");
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMaxDateKey), "2016-03-05");
    // Only the areas' table is missing, so the pages could have been inserted by themselves. That
    // none are found shows that pages and areas are stored as one unit.
    EXPECT_TRUE(database.getPaperListInfoAction("2016-03-06").empty());
    EXPECT_EQ(database.latestPaperDay(), "2016-03-05");
}

// The mended fault: when the range could not be written after the day's rows, the new range
// stayed in memory, and the next settings write saved it beside days that were not stored. The
// range in memory changes only with what was written; the day's rows, committed before, stay.
TEST_F(PaperIssueStore, ALatestIssueWhoseRangeCannotBeWrittenLeavesTheRangeInMemory)
{
    auto& defaults = base::UserDefaults::standard();
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160305", kRange), "")));
    const nlohmann::json nextRange = { { "paper_min_date", "2016-02-29" }, { "paper_max_date", "2016-03-06" } };
    // Both results are read before the rename function is replaced, so the failure can touch
    // nothing but store. The second body has a range but no Message and no list.
    const std::pair<const char*, PaperIssueReader::Result> replies[] = {
        { "with the day's rows", PaperIssueReader::read(issueReply("20160306", nextRange), "") },
        { "a range alone", PaperIssueReader::read(R"({"variable":{"paper_min_date":"2016-02-29","paper_max_date":"2016-03-06"}})", "") },
    };
    for (const auto& [name, reply] : replies) {
        SCOPED_TRACE(name);
        // Stands in for the rename that a settings write ends with. It fails the way the system
        // call does, with -1 and a reason in errno.
        process.context().setRenameFunction([](const char*, const char*) {
            errno = EIO;
            return -1;
        });
        EXPECT_FALSE(PaperIssueReader::store(reply));
        // Taken off before the checks, because the synchronize below has to succeed.
        process.context().setRenameFunction(nullptr);

        EXPECT_EQ(defaults.string(HttpUpdate::kPaperMinDateKey), "2016-02-28");
        EXPECT_EQ(defaults.string(HttpUpdate::kPaperMaxDateKey), "2016-03-05");
        // Writes out whatever the settings hold in memory. If the failed range had stayed there,
        // this is the write that would save it, and the checks of the next round would find it.
        ASSERT_TRUE(defaults.synchronize());
    }
    // The first reply's rows were committed before its range failed to be written, so both of its
    // pages are there although store returned false.
    EXPECT_EQ(database.getPaperListInfoAction("2016-03-06").size(), 2u);
}

// The range is written after the day's rows commit, so that writing the settings holds no
// database writer: a write of the store's owner, or the upkeep's, waits for no settings write.
TEST_F(PaperIssueStore, TheRangeIsWrittenOutsideTheDaysTransaction)
{
    auto& defaults = base::UserDefaults::standard();
    int settingsWrites = 0;
    int insideATransaction = 0;
    // The lambda refers to the two local counters, so it has to be taken off again before the test
    // returns.
    process.context().setRenameFunction([&](const char* from, const char* to) {
        ++settingsWrites;
        // Runs at once when this thread holds the writer, so it sees the transaction held.
        (void)database.inDatabase([&](SqlDatabase& db) { insideATransaction += db.inTransaction() ? 1 : 0; });
        // Does the real rename, so that the settings are written and the range can be checked at
        // the end.
        return ::rename(from, to);
    });
    ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply("20160305", kRange), "")));
    process.context().setRenameFunction(nullptr);
    // Guards the check that follows: without a single settings write, a count of zero inside a
    // transaction would prove nothing.
    EXPECT_GT(settingsWrites, 0);
    EXPECT_EQ(insideATransaction, 0);
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMaxDateKey), "2016-03-05");
    EXPECT_EQ(database.getPaperListInfoAction("2016-03-05").size(), 2u);
}

// The days beyond the bound go on the database's worker after the store: a store returns with
// them still there, and the worker drops them afterwards.
TEST_F(PaperIssueStore, AStoreReturnsBeforeTheDaysBeyondTheBoundAreDroppedOnTheWorker)
{
    const int bound = int(PaperlistEntity::kMaxStoredDays);
    // Counts in months of 28 days, so every result is a real calendar day and later numbers give
    // later days: 30 becomes 2016-02-03, from 1 + 30 / 28 and 1 + 30 % 28. It works for numbers
    // below 336, beyond which the month would pass 12.
    const auto dayOf = [](int n) {
        char text[16];
        std::snprintf(text, sizeof text, "2016-%02d-%02d", 1 + n / 28, 1 + n % 28);
        return std::string(text);
    };
    // Counts days and not rows, since each stored issue adds two pages with the same showtime.
    const auto storedDays = [&] {
        long long days = 0;
        (void)database.inDatabase([&](SqlDatabase& db) {
            (void)db.executeQuery("select count(distinct showtime) as days from PaperListInfo", {},
                [&](const SqlRow& row) { days = row.intForColumn("days"); });
        });
        return days;
    };
    testsupport::DataBaseOperationsTestApi api(database);
    // With the worker held, no clean-up can run between the stores, so the count after the loop
    // shows what the stores did by themselves.
    auto release = api.holdWorker();
    for (int n = 0; n < bound + 3; ++n) {
        // The reply carries the date without dashes, while the request below asks for the day with
        // them. The replies are dated, so no range is written here.
        std::string pdate = dayOf(n);
        pdate.erase(std::remove(pdate.begin(), pdate.end(), '-'), pdate.end());
        ASSERT_TRUE(PaperIssueReader::store(PaperIssueReader::read(issueReply(pdate), dayOf(n))));
    }
    EXPECT_EQ(storedDays(), bound + 3) << "no store dropped a day itself";
    // The worker must be let go before its work is waited for, because the dropping of days is
    // queued behind the hold.
    release();
    api.finishBackgroundWork();
    EXPECT_EQ(storedDays(), bound);
    // The earliest day has gone and the latest still has both pages, so room is made from the old
    // end.
    EXPECT_TRUE(database.getPaperListInfoAction(dayOf(0)).empty());
    EXPECT_EQ(database.getPaperListInfoAction(dayOf(bound + 2)).size(), 2u);
}
