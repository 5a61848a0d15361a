/*
 * Drives ChooseAreaModel without a screen, from reply text or cached rows to the lists, marks and
 * choices a picker would show. A reply takes two steps: storeReply reads the text and writes the
 * area table, then installReply puts the result into the model; readCached and installCached do
 * the same for areas stored earlier. The model's upid and getAreaType say which list the next
 * reply belongs to, and marking a city changes them, so the order of taps and replies matters. The
 * tests compare the model with the table, because the two can differ when a store fails.
 */
#include "Shell/ChooseAreaModel.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/DB/SqlDatabase.h"
#include "Model/Entity/AreaInfoEntity.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using Names = std::vector<std::string>;
using Tap = ChooseAreaModel::Tap;
using Row = ChooseAreaModel::Row;

namespace {

// Cities 济南 (with counties, in the reply), 青岛 (without), 莱芜 (not served).
const char* kCities = R"({"status":"success","data":[
    {"id":"531","name":"济南市","is_open":1,"county":[
        {"id":"53101","name":"历下区","is_open":1},{"id":"53102","name":"市中区","is_open":"0"}]},
    {"id":"532","name":"青岛市","is_open":"1"},
    {"id":"634","name":"莱芜市","is_open":0}]})";
// The counties do not name their city; it comes from the upid handed to storeReply.
const char* kQingdaoCounties = R"({"status":"success","data":[
    {"id":"53201","name":"市南区","is_open":1},{"id":"53202","name":"崂山区","is_open":1}]})";

Names names(const ChooseAreaModel::Areas& areas)
{
    Names list;
    for (const auto& area : areas)
        list.push_back(area->name);
    return list;
}

// Reads the area table and not the model, so it shows what was really stored. The city list lies
// under "17" and a city's counties under that city's id.
Names cached(const std::string& upid)
{
    return names(DataBaseOperations::shareInst().getAreaInfoAction(upid));
}

// A reply read and stored, then installed, as the picker does across the background queue.
ChooseAreaModel::Reply applyReply(ChooseAreaModel& model, const std::string& body)
{
    // The upid and the list type are taken from the model at the moment of the call. A test that
    // marks another city between reading and installing has to call the two steps itself.
    return model.installReply(ChooseAreaModel::storeReply(body, model.upid, model.getAreaType));
}

bool loadCached(ChooseAreaModel& model)
{
    // The last argument is true until findArea is set, which the first good reply does.
    return model.installCached(ChooseAreaModel::readCached(model.upid, model.getAreaType, model.chooseCity, !model.findArea));
}

struct AreaModel : ::testing::Test {
    testsupport::TestProcess process;
    // The first argument is false for the ordinary picker and true for profile mode; the names are
    // the current city and county.
    ChooseAreaModel home { false, "济南市", "历下区" };
};

TEST_F(AreaModel, ACityReplyListsAndCachesTheCitiesAndTheCountiesTheyCarry)
{
    EXPECT_FALSE(loadCached(home)) << "nothing cached yet";
    EXPECT_EQ(applyReply(home, kCities), ChooseAreaModel::Reply::Cities);
    EXPECT_EQ(names(home.leftArray), (Names { "济南市", "青岛市", "莱芜市" }));
    EXPECT_EQ(home.showLeftIndex, 0);
    EXPECT_TRUE(home.showChooseArea);
    EXPECT_TRUE(home.findArea);
    // The marked city is row 0, so these are the counties nested in 济南市. 市中区 is listed although it
    // is not served.
    EXPECT_EQ(names(home.counties()), (Names { "历下区", "市中区" }));
    EXPECT_EQ(home.leftArray[1]->is_open, 1) << "an integer text counts";
    EXPECT_EQ(cached("17"), (Names { "济南市", "青岛市", "莱芜市" }));
    EXPECT_EQ(cached("531"), (Names { "历下区", "市中区" }));
    // The nested counties carry no upid in the reply, so theirs must come from the id of the city
    // around them.
    EXPECT_EQ(DataBaseOperations::shareInst().getAreaInfoAction("531")[0]->upid, "531");
}

TEST_F(AreaModel, RepliesThatAreNotGoodChangeNothing)
{
    ASSERT_EQ(applyReply(home, kCities), ChooseAreaModel::Reply::Cities);
    // Text that does not parse and a status other than success are Ignored, even when data is
    // present, as in the second case. A success whose data is absent, an empty array or not an
    // array is Empty.
    const struct {
        const char* body;
        ChooseAreaModel::Reply reply;
    } cases[] = {
        { "not json", ChooseAreaModel::Reply::Ignored },
        { R"({"status":"error","data":[{"id":"1","name":"x"}]})", ChooseAreaModel::Reply::Ignored },
        { R"({"status":"success"})", ChooseAreaModel::Reply::Empty },
        { R"({"status":"success","data":[]})", ChooseAreaModel::Reply::Empty },
        { R"({"status":"success","data":{}})", ChooseAreaModel::Reply::Empty },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(applyReply(home, c.body), c.reply) << c.body;
        EXPECT_EQ(home.leftArray.size(), 3u);
        EXPECT_EQ(cached("17").size(), 3u) << "the cache stays";
    }
}

TEST_F(AreaModel, TheCurrentCityIsSearchedOnlyUntilTheFirstGoodReply)
{
    ChooseAreaModel picker { false, "青岛市", "" };
    ASSERT_EQ(applyReply(picker, kCities), ChooseAreaModel::Reply::Cities);
    EXPECT_EQ(picker.showLeftIndex, 1);

    // A later list is neither searched nor scrolled.
    picker.chooseCity = "莱芜市";
    // 莱芜市 is at row 2 of this list, so a second search would have moved the index from 1 to 2.
    applyReply(picker, kCities);
    EXPECT_EQ(picker.showLeftIndex, 1);

    // A city not in the list: the first is marked, and no county is.
    ChooseAreaModel stranger { false, "北京市", "" };
    applyReply(stranger, kCities);
    EXPECT_EQ(stranger.showLeftIndex, 0);
    EXPECT_FALSE(stranger.showChooseArea);
}

TEST_F(AreaModel, TheNextVisitDrawsTheCachedCitiesAndTheMarkedCitysCounties)
{
    applyReply(home, kCities);
    // This model shares nothing with the first but the area table, so what it lists can only come
    // from the cache.
    ChooseAreaModel next { false, "济南市", "历下区" };
    EXPECT_TRUE(loadCached(next));
    EXPECT_EQ(names(next.leftArray), (Names { "济南市", "青岛市", "莱芜市" }));
    EXPECT_EQ(next.showLeftIndex, 0);
    EXPECT_EQ(names(next.counties()), (Names { "历下区", "市中区" }));
    EXPECT_FALSE(next.findArea) << "the network reply still ends the search";
}

TEST_F(AreaModel, MarkingAnotherCityDropsTheCountyOfTheCityLeftBehind)
{
    applyReply(home, kCities);
    // Neither tap changes the mark: row 0 is marked already, and row 2 has is_open 0. The chosen
    // county therefore survives both.
    EXPECT_EQ(home.tapCity(0), Tap::Nothing) << "the marked city";
    EXPECT_EQ(home.tapCity(2), Tap::Nothing) << "a city not served";
    EXPECT_EQ(home.chooseCounty, "历下区");

    // 青岛市 came without counties, so they have to be asked for. The tap also moves upid to 532 and
    // getAreaType to 1, by which the next reply is read as that city's counties and not as a new
    // city list.
    EXPECT_EQ(home.tapCity(1), Tap::LoadCounties);
    EXPECT_EQ(home.chooseCity, "青岛市");
    EXPECT_EQ(home.chooseCounty, "");
    EXPECT_EQ(home.chooseCid, "");
    EXPECT_EQ(home.upid, "532");
    EXPECT_EQ(home.getAreaType, 1);

    EXPECT_EQ(applyReply(home, kQingdaoCounties), ChooseAreaModel::Reply::Counties);
    EXPECT_EQ(names(home.counties()), (Names { "市南区", "崂山区" }));
    EXPECT_EQ(cached("532"), (Names { "市南区", "崂山区" }));

    // Back to 济南, whose counties came with the city list: shown without a request.
    EXPECT_EQ(home.tapCity(0), Tap::ShowCounties);
    // The flags after the name are, in order, chosen, greyed as not served, and located. Returning
    // to 济南市 does not bring its earlier choice back.
    EXPECT_EQ(home.countyRow(0), (Row { "历下区", false, false, false })) << "its old county is no longer chosen";
}

// A reply is read for the city it was asked for and installed under that city, though another
// city was marked while it was read.
TEST_F(AreaModel, ACountyReplyGoesUnderTheCityItWasAskedFor)
{
    applyReply(home, kCities);
    ASSERT_EQ(home.tapCity(1), Tap::LoadCounties);
    // The two steps are called apart here so that a tap can fall between them. The upid read now
    // is 532, and the result must carry it, because the model's own upid no longer points to 青岛市
    // at the install.
    auto read = ChooseAreaModel::storeReply(kQingdaoCounties, home.upid, home.getAreaType);
    ASSERT_EQ(home.tapCity(0), Tap::ShowCounties);
    EXPECT_EQ(home.installReply(std::move(read)), ChooseAreaModel::Reply::Counties);
    EXPECT_EQ(names(home.counties()), (Names { "历下区", "市中区" }));
    EXPECT_EQ(cached("531"), (Names { "历下区", "市中区" }));
    // ShowCounties rather than LoadCounties proves that the late reply was kept under 532, though
    // the lists on show did not change when it was installed.
    EXPECT_EQ(home.tapCity(1), Tap::ShowCounties) << "青岛's counties are known";
    EXPECT_EQ(names(home.counties()), (Names { "市南区", "崂山区" }));
}

TEST_F(AreaModel, CountiesAreChosenUnlessNotServed)
{
    applyReply(home, kCities);
    // 市中区 has is_open "0" as text, which counts as not served just like the number 0.
    EXPECT_EQ(home.tapCounty(1), Tap::Nothing);
    EXPECT_EQ(home.chooseCounty, "历下区");
    EXPECT_EQ(home.tapCounty(0), Tap::Chosen);
    // The id is filled in by the tap, even when the county tapped is the one already chosen by
    // name.
    EXPECT_EQ(home.chooseCid, "53101");
    EXPECT_EQ(home.countyRow(0), (Row { "历下区", true, false, false }));
    EXPECT_EQ(home.countyRow(1), (Row { "市中区", false, true, false }));
}

TEST_F(AreaModel, ProfileModeChoosesAnyAreaAndReturnsIt)
{
    ChooseAreaModel person { true, "济南市", "" };
    applyReply(person, R"({"status":"success","data":[
        {"id":"531","name":"济南市","is_open":1,"county":[{"id":"53102","name":"市中区","is_open":0}]},
        {"id":"634","name":"莱芜市","is_open":0},
        {"id":"999","name":"其他","is_open":1}]})");
    // 市中区 has is_open 0 and is still accepted, because profile mode ignores whether an area is
    // served. Return, unlike Chosen, tells the picker to hand the choice back.
    EXPECT_EQ(person.tapCounty(0), Tap::Return);
    EXPECT_EQ(person.chooseCounty, "市中区");
    EXPECT_EQ(person.cityRow(1, ""), (Row { "莱芜市", false, false, false })) << "no grey, no location mark";
    // Neither of the last two cities has counties, yet 莱芜市 asks for them while 其他 ends the choice
    // at once, with an empty county.
    EXPECT_EQ(person.tapCity(1), Tap::LoadCounties);
    EXPECT_EQ(person.tapCity(2), Tap::Return);
    EXPECT_EQ(person.chooseCity, "其他");
    EXPECT_EQ(person.chooseCounty, "");
}

TEST_F(AreaModel, CityRowsShowTheMarkTheGreyAndTheLocatedCity)
{
    applyReply(home, kCities);
    // The located name may come with or without the suffix: 济南 and 济南市 both match the row 济南市. An
    // empty name, as in the last check, matches no row.
    EXPECT_EQ(home.cityRow(0, "济南"), (Row { "济南市", true, false, true }));
    EXPECT_EQ(home.cityRow(0, "济南市"), (Row { "济南市", true, false, true }));
    EXPECT_EQ(home.cityRow(1, "济南"), (Row { "青岛市", false, false, false }));
    EXPECT_EQ(home.cityRow(2, ""), (Row { "莱芜市", false, true, false }));
}

TEST_F(AreaModel, AFailureShowsTheErrorViewOnlyBeforeAnyCityIsListed)
{
    EXPECT_TRUE(home.failedWithoutCities());
    EXPECT_FALSE(home.findArea);
    applyReply(home, kCities);
    // failedWithoutCities is more than a query: with cities listed it sets findArea, and without
    // them it leaves it false. The flag is cleared by hand so that this effect can be seen.
    home.findArea = false;
    EXPECT_FALSE(home.failedWithoutCities());
    EXPECT_TRUE(home.findArea);
}

// A store that fails partway (here a statement refused by a trigger at the last county, as a
// full disk or a kill would stop it) leaves every area stored before: the reply is stored in
// one transaction. The reply is still shown.
TEST_F(AreaModel, AStoreThatFailsPartwayKeepsTheOldAreas)
{
    ASSERT_EQ(applyReply(home, kCities), ChooseAreaModel::Reply::Cities);
    auto& database = DataBaseOperations::shareInst();
    ASSERT_TRUE(database.inDatabase([&](SqlDatabase& db) {
        // In SQLite, raise(abort) undoes the failing statement alone and leaves the transaction
        // open. The rows written before it disappear only when the whole transaction is rolled
        // back.
        ASSERT_TRUE(db.executeUpdate("create trigger failLast before insert on AreaTable when new.aid = '99902' "
                                     "begin select raise(abort, 'injected'); end"));
    }));
    const char* bigger = R"({"status":"success","data":[
        {"id":"901","name":"甲市","is_open":1},
        {"id":"999","name":"乙市","is_open":1,"county":[
            {"id":"99901","name":"一区","is_open":1},{"id":"99902","name":"二区","is_open":1}]}]})";
    // A new model still has its search ahead of it, while home has already had its good reply.
    ChooseAreaModel again { false, "甲市", "" };
    EXPECT_EQ(applyReply(again, bigger), ChooseAreaModel::Reply::Cities);
    EXPECT_EQ(names(again.leftArray), (Names { "甲市", "乙市" }));
    EXPECT_EQ(cached("17"), (Names { "济南市", "青岛市", "莱芜市" }));
    EXPECT_EQ(cached("531"), (Names { "历下区", "市中区" }));
    // County 99901 was not refused by the trigger, so finding nothing here shows that its row was
    // undone too.
    EXPECT_TRUE(cached("999").empty());

    ASSERT_TRUE(database.inDatabase([&](SqlDatabase& db) { ASSERT_TRUE(db.executeUpdate("drop trigger failLast")); }));
    // The same reply now goes through and replaces the old city list instead of adding to it.
    EXPECT_EQ(applyReply(again, bigger), ChooseAreaModel::Reply::Cities);
    EXPECT_EQ(cached("17"), (Names { "甲市", "乙市" }));
    EXPECT_EQ(cached("999"), (Names { "一区", "二区" }));
}

// A long list is one transaction; an area whose name or id is beyond its bound is skipped, so it
// is neither stored nor listed and cannot become the chosen city.
TEST_F(AreaModel, AListKeepsItsFirstAreasWithinTheBoundAndOverlongAreasAreSkipped)
{
    const size_t bound = AreaInfoEntity::kMaxPerList;
    const std::string longest(ChooseAreaModel::kMaxAreaNameLength, 'x');
    nlohmann::json counties = nlohmann::json::array();
    // Both lists are made far longer than the bound, and the nested one is bounded separately from
    // the list of cities.
    for (int i = 0; i < 20'000; ++i)
        counties.push_back({ { "id", "c" + std::to_string(i) }, { "name", "县" + std::to_string(i) }, { "is_open", 1 } });
    nlohmann::json data = nlohmann::json::array();
    // The first name is exactly at the limit and must be kept. The three entries after it are over
    // it: a name one character longer, an id one byte longer, and a name of 1,400,000 characters.
    data.push_back({ { "id", "1" }, { "name", longest }, { "is_open", 1 }, { "county", counties } });
    data.push_back({ { "id", "2" }, { "name", longest + "x" }, { "is_open", 1 } });
    data.push_back({ { "id", std::string(ChooseAreaModel::kMaxAreaIdBytes + 1, '3') }, { "name", "长号市" }, { "is_open", 1 } });
    data.push_back({ { "id", "4" }, { "name", std::string(1'400'000, 'y') }, { "is_open", 1 } });
    for (int i = 0; i < 20'000; ++i)
        data.push_back({ { "id", "r" + std::to_string(i) }, { "name", "市" + std::to_string(i) }, { "is_open", 1 } });
    // The current city equals the overlong name, so the search would mark that entry if it were
    // still in the list.
    ChooseAreaModel model { false, std::string(1'400'000, 'y'), "" };
    ASSERT_EQ(applyReply(model, nlohmann::json { { "status", "success" }, { "data", data } }.dump()), ChooseAreaModel::Reply::Cities);

    ASSERT_EQ(model.leftArray.size(), bound);
    EXPECT_EQ(model.leftArray[0]->name, longest);
    // Skipped entries take no place within the bound: 市0 follows the first city directly. With
    // that city at index 0, 市n sits at index n + 1, so the last index, bound - 1, holds 市 with the
    // number bound - 2.
    EXPECT_EQ(model.leftArray[1]->name, "市0");
    EXPECT_EQ(model.leftArray.back()->name, "市" + std::to_string(bound - 2));
    EXPECT_EQ(model.showLeftIndex, 0) << "the overlong current city was not found";
    EXPECT_FALSE(model.showChooseArea);
    const auto stored = cached("17");
    ASSERT_EQ(stored.size(), bound);
    EXPECT_EQ(stored.back(), "市" + std::to_string(bound - 2));
    const auto countiesStored = cached("1");
    ASSERT_EQ(countiesStored.size(), bound);
    // No entry precedes the numbered ones here, so the last number is bound - 1.
    EXPECT_EQ(countiesStored.back(), "县" + std::to_string(bound - 1));

    // A list stored before lists were bounded is read back within the bound.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(DataBaseOperations::shareInst().addNewAreaInfoAction({ "o" + std::to_string(i), "old", "旧" + std::to_string(i), 1 }));
    // The rows were added one at a time, past the bound that applies to replies, so the limit seen
    // here is the one kept on reading. The earliest rows are the ones returned.
    const auto old = cached("old");
    ASSERT_EQ(old.size(), bound);
    EXPECT_EQ(old.front(), "旧0");
}

}
