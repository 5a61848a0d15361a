/*
 * Feeds one item whose values all have the wrong kind to each record's parser and expects a record
 * that equals a default one. A table pairs each record name with a function that parses the item
 * and compares the result. Records that also take values from the caller are compared with a
 * default record holding just those values.
 */
#include "Model/Entity/EntityJson.h"

#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/ListContentUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/PaperAreaEntity.h"
#include "Model/Entity/PaperlistEntity.h"
#include "Model/Entity/Relation.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"

#include "Model/Entity/EntityFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

// Relies on the == of the type, so it also serves for the tuples from channelFields. The result
// says that the records differ but not in which field.
template<typename Record>
testing::AssertionResult same(const Record& parsed, const Record& expected)
{
    if (parsed == expected)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "is not the expected record";
}

// A channel has no equality of its own: its fields, in order.
auto channelFields(const NewsCatogoryEntity& c)
{
    // The tuple holds references, so the channel must outlive it. A field not listed here is not
    // compared.
    return std::tie(c.cid, c.upid, c.typeName, c.area, c.up, c.disporder, c.hidden, c.icon, c.icon_selected, c.is_menu,
        c.style, c.position, c.subscribed);
}

}

TEST(EntityJson, EveryRecordLeavesEveryFieldAtItsDefaultWhenEveryValueHasTheWrongKind)
{
    using Json = nlohmann::json;
    struct Case {
        const char* record;
        // The record filled from the item, against the one expected.
        std::function<testing::AssertionResult(const Json&)> parsesAsExpected;
    } cases[] = {
        { "NewsUnit", [](const Json& item) { return same(*NewsUnit::fromJson(item), NewsUnit {}); } },
        { "ListContentUnit",
            [](const Json& item) {
                ListContentUnit unit;
                unit.fillListFields(item);
                return same(unit, ListContentUnit {});
            } },
        { "ListContentUnit of an array",
            [](const Json&) {
                ListContentUnit unit;
                // An array has no keys to look up, so the unit must come through unchanged,
                // without an exception.
                unit.fillListFields(Json::array());
                return same(unit, ListContentUnit {});
            } },
        { "BlockUnit", [](const Json& item) { return same(*BlockUnit::fromJson(item), BlockUnit {}); } },
        { "Relation", [](const Json& item) { return same(*Relation::fromJson(item), Relation {}); } },
        { "VoteInfoUnit", [](const Json& item) { return same(*VoteInfoUnit::fromJson(item), VoteInfoUnit {}); } },
        { "VoteOptionUnit", [](const Json& item) { return same(*VoteOptionUnit::fromJson(item), VoteOptionUnit {}); } },
        { "SpecialType", [](const Json& item) { return same(*SpecialType::fromJson(item), SpecialType {}); } },
        { "EnrollEntity", [](const Json& item) { return same(*EnrollEntity::fromJson(item), EnrollEntity {}); } },
        { "AskInfoDetailEntity", [](const Json& item) { return same(*AskInfoDetailEntity::fromJson(item), AskInfoDetailEntity {}); } },
        // The values the caller passes in are kept.
        { "PaperlistEntity",
            [](const Json& item) {
                PaperlistEntity expected;
                // The two dates differ, so swapping the arguments inside fromJson would fail the
                // test.
                expected.showTime = "2016-03-05";
                expected.pdate = "2016-03-04";
                return same(*PaperlistEntity::fromJson(item, "2016-03-05", "2016-03-04"), expected);
            } },
        { "PaperAreaEntity",
            [](const Json& item) {
                // The three arguments come back as the first three fields; the four fields after
                // them stay empty.
                return same(*PaperAreaEntity::fromJson(item, "d", "p", "b"), PaperAreaEntity { "d", "p", "b", "", "", "", "" });
            } },
        // The icons are the image base with nothing added.
        { "NewsCatogoryEntity",
            [](const Json& item) {
                NewsCatogoryEntity expected;
                expected.icon = "http://img.example/";
                expected.icon_selected = "http://img.example/";
                auto channel = NewsCatogoryEntity::fromJson(item, "http://img.example/", 0);
                // Both channels are locals that live until the comparison is done, as the tied
                // references require.
                return same(channelFields(*channel), channelFields(expected));
            } },
    };
    const Json wrongKinds = wrongKindsFixture();
    // An EXPECT inside the loop lets the remaining records run after one has failed.
    for (const auto& c : cases)
        EXPECT_TRUE(c.parsesAsExpected(wrongKinds)) << c.record;
}
