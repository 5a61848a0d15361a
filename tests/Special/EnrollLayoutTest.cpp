#include "Special/EnrollLayout.h"

#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/SpecialType.h"
#include "News/Lists/PinnedTextMeasurer.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<EnrollEntity> enrollField(std::string type, std::string value = {})
{
    auto field = std::make_shared<EnrollEntity>();
    field->type = std::move(type);
    field->name = "项";
    field->icon = "i";
    field->value = std::move(value);
    return field;
}

SpecialType enrollBlock(std::vector<std::shared_ptr<EnrollEntity>> fields)
{
    SpecialType block;
    block.style = 9;
    block.intro = "简介";
    for (auto& field : fields)
        block.array.emplace_back(std::shared_ptr<NewsUnit>(field));
    return block;
}

struct EnrollLayoutTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::PinnedHeights pinned;
    void SetUp() override { pinned.pin("简介", 40); }
};

}

TEST_F(EnrollLayoutTest, StacksTheFieldsUnderTheIntroAndEndsWithTheSubmitButton)
{
    const auto form = EnrollLayout::form(enrollBlock({ enrollField("text"), enrollField("textarea", "200"), enrollField("pic", "2"), enrollField("video") }), false, 320);
    EXPECT_EQ(form.intro, (ui::Rect { 13, 13, 294, 41 }));
    EXPECT_EQ(form.introLine, (ui::Rect { 9, 66.5, 302, 0.5 }));
    ASSERT_EQ(form.fields.size(), 4u);
    // v starts at 70.
    EXPECT_EQ(form.fields[0].caption, (ui::Rect { 13, 90, 100, 19 }));
    EXPECT_EQ(form.fields[0].editor, (ui::Rect { 68, 75, 239, 35 }));
    EXPECT_EQ(form.fields[0].underline, (ui::Rect { 63, 112, 244, 0.5 }));
    EXPECT_FALSE(form.fields[0].separator);
    EXPECT_EQ(form.fields[1].box, (ui::Rect { 13, 163, 294, 85 }));
    EXPECT_EQ(form.fields[1].editor, (ui::Rect { 17, 164, 286, 80 }));
    EXPECT_EQ(form.fields[1].hint, (ui::Rect { 22, 173, 150, 15 }));
    EXPECT_EQ(form.fields[1].separator, (ui::Rect { 9, 263, 302, 0.5 }));
    ASSERT_EQ(form.fields[2].tiles.size(), 2u);
    EXPECT_EQ(form.fields[2].tiles[1], (ui::Rect { 88, 302, 68, 68 }));
    EXPECT_EQ(form.fields[2].separator, (ui::Rect { 9, 375.5, 302, 0.5 }));
    // The last field has no line under it.
    ASSERT_EQ(form.fields[3].tiles.size(), 1u);
    EXPECT_EQ(form.fields[3].tiles[0], (ui::Rect { 11, 414, 68, 68 }));
    EXPECT_FALSE(form.fields[3].separator);
    EXPECT_EQ(form.submit, (ui::Rect { 13, 504, 294, 44 }));
    EXPECT_EQ(form.height, 564);
    EXPECT_FALSE(form.addAnother);
}

TEST_F(EnrollLayoutTest, PlacesChoicesThreeToARowWithTheLineUnderTheLastRow)
{
    const auto form = EnrollLayout::form(enrollBlock({ enrollField("radio", "a//b/c"), enrollField("checkbox", "x") }), false, 320);
    const auto& radio = form.fields[0];
    // "a//b/c" holds four choices, the second empty.
    ASSERT_EQ(radio.choices.size(), 4u);
    EXPECT_EQ(radio.choices[0], (ui::Rect { 63, 85, 60, 30 }));
    EXPECT_EQ(radio.choices[2], (ui::Rect { 247, 85, 60, 30 }));
    EXPECT_EQ(radio.choices[3], (ui::Rect { 63, 133, 60, 30 }));
    EXPECT_EQ(radio.separator, (ui::Rect { 9, 177.5, 301, 0.5 }));
    EXPECT_EQ(radio.height, 2 * 48 + 12);
    EXPECT_EQ(form.fields[1].choices.size(), 1u);
    EXPECT_EQ(form.fields[1].height, 48 + 12);
    EXPECT_EQ(EnrollLayout::choices(""), std::vector<std::string> { "" });
}

TEST_F(EnrollLayoutTest, GivesAPictureFieldItsNumberOfTilesAndOtherTypesNothing)
{
    const struct {
        const char* value;
        size_t tiles;
    } cases[] = { { "3", 3 }, { "0", 0 }, { "x", 0 }, { "-1", 0 }, { "100000", EnrollLayout::kMostTiles } };
    for (const auto& c : cases) {
        const auto form = EnrollLayout::form(enrollBlock({ enrollField("pic", c.value) }), false, 320);
        EXPECT_EQ(form.fields[0].tiles.size(), c.tiles) << c.value;
        EXPECT_EQ(form.height, 70 + 112 + 76) << c.value;
    }
    const auto other = EnrollLayout::form(enrollBlock({ enrollField("date") }), false, 320);
    EXPECT_EQ(other.fields[0].caption, ui::Rect {});
    EXPECT_EQ(other.height, 70 + 76);
}

TEST_F(EnrollLayoutTest, ShowsOnlyTheIntroAndTheAddAnotherButtonAfterASubmission)
{
    const auto form = EnrollLayout::form(enrollBlock({ enrollField("text") }), true, 320);
    EXPECT_TRUE(form.fields.empty());
    EXPECT_FALSE(form.submit);
    EXPECT_EQ(form.addAnother, (ui::Rect { 15, 80, 190, 50 }));
    EXPECT_EQ(form.height, 140);
}

TEST_F(EnrollLayoutTest, ShowsThePicturesInOrderThenOneEmptyTile)
{
    using EnrollLayout::Tile;
    EXPECT_EQ(EnrollLayout::tile(0, 0), Tile::Empty);
    EXPECT_EQ(EnrollLayout::tile(1, 0), Tile::Hidden);
    // Three pictures in four tiles: no empty tile stays hidden after the pictures.
    EXPECT_EQ(EnrollLayout::tile(2, 3), Tile::Picture);
    EXPECT_EQ(EnrollLayout::tile(3, 3), Tile::Empty);
    EXPECT_EQ(EnrollLayout::tile(3, 2), Tile::Hidden);
}

TEST_F(EnrollLayoutTest, LiftsThePageOnlyForAnEditorTheKeyboardWouldCover)
{
    const struct {
        double centre;
        bool box;
        std::optional<double> lift;
    } cases[] = {
        { 200, false, std::nullopt }, // d = 504 - 200 - 64 = 240
        { 224, false, std::nullopt }, // d = 216 exactly
        { 225, false, 1.0 },
        { 400, false, 216 - 40.0 },
        { 164, true, std::nullopt }, // d = 504 - 164 - 124 = 216
        { 400, true, 216 + 20.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnrollLayout::keyboardLift(504, c.centre, c.box), c.lift) << c.centre << (c.box ? " box" : " field");
}
