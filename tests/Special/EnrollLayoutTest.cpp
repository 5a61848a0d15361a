#include "Special/EnrollLayout.h"

#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/SpecialType.h"
#include "News/Lists/PinnedTextMeasurer.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<EnrollEntity> enrollField(std::string type, std::string value = {}, std::string name = "项")
{
    auto field = std::make_shared<EnrollEntity>();
    field->type = std::move(type);
    field->name = std::move(name);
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
    // v starts at 70. The caption of a text field ends where its line begins.
    EXPECT_EQ(form.fields[0].caption, (ui::Rect { 13, 90, 50, 19 }));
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

TEST_F(EnrollLayoutTest, ShrinksATextThatDoesNotFitItsRoomThenWrapsItThenCutsIt)
{
    // The deterministic metric: a Chinese character is as wide as the font's size, a digit half
    // as wide, a line 1.2 times the size high.
    const ui::Font caption = ui::Font::boldSystemFont(17);
    const ui::Font choice = ui::Font::systemFont(15);
    const struct {
        const char* text;
        ui::Font font;
        double room;
        int maxLines;
        double size;
        int lines;
    } cases[] = {
        { "年龄", caption, 50, 2, 17, 1 }, // 34 pt: the size as it is
        { "关注方向", caption, 68, 2, 17, 1 }, // exactly its room
        { "关注方向", caption, 50, 2, 12, 1 }, // 13 pt would be 52 wide
        { "你最关注的方向", caption, 50, 2, 12, 2 }, // 70 pt even at 10 pt; four a line at 12 pt
        { "这是一段很长很长很长的关注方向", caption, 50, 2, 10, 2 }, // too long even in two lines: cut
        { "", caption, 50, 2, 17, 1 },
        { "男", choice, 50, 1, 15, 1 },
        { "30岁以下", choice, 50, 1, 12, 1 }, // 60 pt at 15; 48 at 12
        { "30至50岁", choice, 50, 1, 12, 1 },
        { "一个很长很长的选项", choice, 50, 1, 10, 1 }, // a choice stays on its line, cut
    };
    for (const auto& c : cases) {
        const auto fit = EnrollLayout::fitText(c.text, c.font, c.room, c.maxLines);
        EXPECT_EQ(fit.font.size, c.size) << c.text << " in " << c.room;
        EXPECT_EQ(fit.font.bold, c.font.bold) << c.text;
        EXPECT_EQ(fit.lines, c.lines) << c.text << " in " << c.room;
    }
}

TEST_F(EnrollLayoutTest, EndsACaptionWhereTheChoicesBeginAndFitsCaptionsAndChoicesToTheirRooms)
{
    const auto form = EnrollLayout::form(enrollBlock({
                                             enrollField("checkbox", "30岁以下/30至50岁/男", "关注方向"),
                                             enrollField("radio", "是/否", "你最关注的方向"),
                                             enrollField("pic", "1", "身边的变化（照片）"),
                                             enrollField("video", "", "视频"),
                                             enrollField("radio", "", "没有选项的单选"),
                                         }),
        false, 320);
    ASSERT_EQ(form.fields.size(), 5u);
    // v starts at 70. Beside its choices the caption is 50 pt wide, and 12 pt fits it there.
    const auto& focus = form.fields[0];
    EXPECT_EQ(focus.caption, (ui::Rect { 13, 90, 50, 19 }));
    EXPECT_EQ(focus.captionFit, (EnrollLayout::TextFit { ui::Font::boldSystemFont(12), 1 }));
    // The choices' titles keep 5 pt from the border: 50 pt of the 60.
    ASSERT_EQ(focus.choiceFits.size(), 3u);
    EXPECT_EQ(focus.choiceFits[0].font, ui::Font::systemFont(12));
    EXPECT_EQ(focus.choiceFits[1].font, ui::Font::systemFont(12));
    EXPECT_EQ(focus.choiceFits[2].font, ui::Font::systemFont(15));
    // Too long for one line at 10 pt: two lines at 12 pt, 29 pt high about the caption's middle
    // (v 130).
    const auto& wrapped = form.fields[1];
    EXPECT_EQ(wrapped.captionFit, (EnrollLayout::TextFit { ui::Font::boldSystemFont(12), 2 }));
    EXPECT_EQ(wrapped.caption, (ui::Rect { 13, 150 - 5, 50, 29 }));
    // A picture field's caption (v 190) has its line to itself: 100 pt, where 11 pt fits nine
    // characters.
    const auto& pictures = form.fields[2];
    EXPECT_EQ(pictures.caption, (ui::Rect { 13, 190 + 13, 100, 19 }));
    EXPECT_EQ(pictures.captionFit.font, ui::Font::boldSystemFont(11));
    EXPECT_EQ(form.fields[3].captionFit.font, ui::Font::boldSystemFont(17));
    // An empty value gives one empty choice; the caption still ends where it begins.
    EXPECT_EQ(form.fields[4].caption.width(), 50);
    // The heights stay the form's.
    EXPECT_EQ(form.height, 70 + 60 + 60 + 112 + 112 + 60 + 76);
}
