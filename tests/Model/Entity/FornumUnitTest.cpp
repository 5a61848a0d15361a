/*
 * Checks that a FornumUnit survives archiving and that an older stored archive still loads.
 * houseChannel gives the reference unit and expectSameUnit compares field by field. The first test
 * archives and restores that unit, and the second reads a stored list whose first entry must equal
 * it.
 */
#include "Model/Entity/FornumUnit.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Model/Entity/EntityFixtures.h"
#include "Model/Entity/ModelArchiveClasses.h"
#include "platform/base/KeyedArchive.h"

namespace {

// Sets all the fields that expectSameUnit compares. The first unit in stored_fornum.json must
// match these values, so a change here needs the same change there.
FornumUnit houseChannel()
{
    FornumUnit unit;
    unit.aid = 21;
    unit.upid = 2;
    unit.disporder = 4;
    unit.typeName = "房产";
    unit.area = "青岛";
    unit.date = base::Date { 1457136429 };
    unit.hidden = "0";
    unit.subscribed = true;
    unit.funcstr = 21;
    unit.func = "list";
    unit.icon = "http://img.example/f.png";
    unit.updateTime = "2016-03-05 08:07:09";
    unit.up = 1;
    return unit;
}

// Uses EXPECT throughout, so one run reports every field that differs.
void expectSameUnit(const FornumUnit& actual, const FornumUnit& expected)
{
    EXPECT_EQ(actual.aid, expected.aid);
    EXPECT_EQ(actual.upid, expected.upid);
    EXPECT_EQ(actual.disporder, expected.disporder);
    EXPECT_EQ(actual.typeName, expected.typeName);
    EXPECT_EQ(actual.area, expected.area);
    EXPECT_EQ(actual.date, expected.date);
    EXPECT_EQ(actual.hidden, expected.hidden);
    EXPECT_EQ(actual.subscribed, expected.subscribed);
    EXPECT_EQ(actual.funcstr, expected.funcstr);
    EXPECT_EQ(actual.icon, expected.icon);
    EXPECT_EQ(actual.func, expected.func);
    EXPECT_EQ(actual.updateTime, expected.updateTime);
    EXPECT_EQ(actual.up, expected.up);
}

}

TEST(FornumUnit, RoundTripsEveryFieldUnderItsThirteenKeys)
{
    registerModelArchiveClasses();
    auto unit = houseChannel();

    base::KeyedArchiver coder;
    unit.encodeWithCoder(coder);
    // A set ignores the order in which keys were written, yet a missing, renamed or additional key
    // fails the comparison.
    std::set<std::string> keys;
    for (auto& [key, value] : coder.json().items())
        keys.insert(key);
    EXPECT_EQ(keys, (std::set<std::string> { "aid", "upid", "disporder", "typeName", "area", "date", "hidden", "subscribed", "funcstr", "func", "icon", "updateTime", "up" }));

    // Goes through the complete archive bytes, whereas the check above looks only at the keys of
    // the encoder.
    auto rebuilt = base::KeyedArchive::unarchive<FornumUnit>(base::KeyedArchive::archive(unit));
    ASSERT_TRUE(rebuilt);
    expectSameUnit(*rebuilt, unit);
}

TEST(FornumUnit, ReadsAnArchiveAnEarlierRunStoredWithKeysMissing)
{
    registerModelArchiveClasses();
    auto text = entityFixtureText("stored_fornum.json");

    auto units = base::KeyedArchive::unarchiveList<FornumUnit>(std::vector<uint8_t>(text.begin(), text.end()));

    // Must stop the test on a wrong count, because both units are indexed below.
    ASSERT_EQ(units.size(), 2u);
    expectSameUnit(*units[0], houseChannel());

    // Only two fields are set; the others stand for what a missing key must give, namely the
    // default.
    FornumUnit sparse;
    sparse.aid = 30;
    sparse.typeName = "汽车";
    expectSameUnit(*units[1], sparse);
    // A missing date must stay absent and not turn into a date of zero.
    EXPECT_FALSE(units[1]->date.has_value());
}
