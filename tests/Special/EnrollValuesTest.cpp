/*
 * Checks how the answers of an enrolment form are collected, turned into fields to send and tested
 * for completeness. Texts and choices are kept under a field's icon, which is also the name they
 * are sent with, while pictures and the video are kept apart from them. recordText, tapChoice and
 * the media methods change that state; formFields and missing read it. missing walks the fields in
 * the given order and returns the prompt for the first one without an answer, or nullopt when
 * nothing is lacking.
 */
#include "Special/EnrollValues.h"

#include "Model/Entity/EnrollEntity.h"
#include "Model/Util/ImageExtend.h"

#include <gtest/gtest.h>

namespace {

// The name is what a prompt shows and the icon is the key of the value. For radio and checkbox
// fields the value lists the titles to choose from, separated by slashes.
std::shared_ptr<EnrollEntity> valueField(std::string type, std::string name, std::string icon, std::string value = {})
{
    auto field = std::make_shared<EnrollEntity>();
    field->type = std::move(type);
    field->name = std::move(name);
    field->icon = std::move(icon);
    field->value = std::move(value);
    return field;
}

std::shared_ptr<ui::Image> plainPicture()
{
    return ImageExtend::imageWithColor_size(ui::Color::whiteColor(), { 4, 4 });
}

}

// A blank text does not merely fail to be stored, it also removes what was recorded before, so
// that clearing an input makes the field missing again.
TEST(EnrollValues, KeepsATextUnlessItHoldsOnlySpacesAndTabs)
{
    const struct {
        const char* text;
        // Blank means spaces and tabs only, so two line breaks are kept. A kept text is not
        // trimmed either: " 王 " stays as it is.
        bool kept;
    } cases[] = { { "王", true }, { " \t ", false }, { "", false }, { "\n\n", true }, { " 王 ", true } };
    for (const auto& c : cases) {
        EnrollValues values;
        // Recorded first so that a rejected text has something to erase; without it the test could
        // not tell erasing from ignoring.
        values.recordText("uname", "earlier");
        values.recordText("uname", c.text);
        const auto found = values.formFields();
        EXPECT_EQ(found.contains("uname") ? found.at("uname") : "(none)", c.kept ? c.text : "(none)") << '"' << c.text << '"';
    }
}

TEST(EnrollValues, ARadioTakesOneTitleAndLosesItWhenTappedAgain)
{
    EnrollValues values;
    const auto radio = valueField("radio", "年龄段", "uage", "甲/乙");
    // The last argument says whether the title was already selected when it was tapped: false
    // selects it, true takes it back.
    values.tapChoice(*radio, "甲", false);
    values.tapChoice(*radio, "乙", false);
    // The second title replaced the first; a radio does not collect titles as a checkbox does.
    EXPECT_EQ(values.formFields().at("uage"), "乙");
    values.tapChoice(*radio, "乙", true);
    EXPECT_FALSE(values.formFields().contains("uage"));
    EXPECT_EQ(values.missing({ radio }), "请选择年龄段");
}

TEST(EnrollValues, ACheckboxSendsItsTicksInTickOrderAndCountsAnEmptyListAsMissing)
{
    EnrollValues values;
    const auto box = valueField("checkbox", "方向", "ufocus", "甲/乙/丙");
    values.tapChoice(*box, "丙", false);
    EXPECT_EQ(values.formFields().at("ufocus"), "丙");
    values.tapChoice(*box, "甲", false);
    // Joined in the order of the ticks, 丙 first, although the field lists 甲 first. Sorting by the
    // field's own list would break this.
    EXPECT_EQ(values.formFields().at("ufocus"), "丙,甲");
    EXPECT_EQ(values.missing({ box }), std::nullopt);
    values.tapChoice(*box, "丙", true);
    values.tapChoice(*box, "甲", true);
    // Ticked and unticked again is the same as never ticked.
    EXPECT_EQ(values.missing({ box }), "请选择方向");
}

// The value belongs to the icon and not to the field, so one recorded text satisfies both, even
// though their types differ.
TEST(EnrollValues, FieldsOfOneIconShareTheirValue)
{
    EnrollValues values;
    const auto first = valueField("text", "姓名", "uname");
    const auto second = valueField("textarea", "再写一次", "uname");
    values.recordText("uname", "王");
    EXPECT_EQ(values.missing({ first, second }), std::nullopt);
}

TEST(EnrollValues, NamesTheFirstMissingFieldInFormOrder)
{
    const auto text = valueField("text", "姓名", "uname");
    const auto area = valueField("textarea", "理由", "ureason", "200");
    const auto radio = valueField("radio", "年龄段", "uage", "甲/乙");
    // Stands first in the form and gets no answer throughout, yet no prompt names it: a type that
    // missing does not know must not block the enrolment.
    const auto other = valueField("date", "日期", "udate");
    // Media fields look at the media, whatever their icon.
    const auto pictures = valueField("pic", "照片", "photos", "3");
    const auto video = valueField("video", "短视频", "clip");
    // The order here is the order of the prompts. Each step below answers one field, so the prompt
    // moves on to the next.
    const std::vector fields { other, text, area, radio, pictures, video };

    EnrollValues values;
    // Texts are asked for with 请输入, choices with 请选择 and media with 请添加要上传的, each followed by the
    // field's name.
    EXPECT_EQ(values.missing(fields), "请输入姓名");
    values.recordText("uname", "王");
    EXPECT_EQ(values.missing(fields), "请输入理由");
    values.recordText("ureason", "想参加");
    EXPECT_EQ(values.missing(fields), "请选择年龄段");
    values.tapChoice(*radio, "甲", false);
    EXPECT_EQ(values.missing(fields), "请添加要上传的照片");
    values.addPicture(plainPicture());
    EXPECT_EQ(values.missing(fields), "请添加要上传的短视频");
    // Recording the path is enough for the field to count as answered; the test creates no such
    // file.
    values.setVideo("/tmp/clip.mov");
    EXPECT_EQ(values.missing(fields), std::nullopt);
    // The last picture deleted: the picture field asks again.
    values.removePicture(0);
    EXPECT_EQ(values.missing(fields), "请添加要上传的照片");
}

TEST(EnrollValues, RemovesThePictureAtTheDeletedTileAndKeepsTheOrderOfTheRest)
{
    EnrollValues values;
    // The pictures look the same, so the comparison below goes by pointer to tell which of them
    // was removed.
    std::vector<std::shared_ptr<ui::Image>> pictures { plainPicture(), plainPicture(), plainPicture() };
    for (const auto& picture : pictures)
        values.addPicture(picture);
    values.removePicture(1);
    EXPECT_EQ(values.pictures(), (std::vector { pictures[0], pictures[2] }));
    // Two pictures are left, so index 5 is past the end; the call must change nothing.
    values.removePicture(5);
    EXPECT_EQ(values.pictures().size(), 2u);
    values.clear();
    EXPECT_TRUE(values.pictures().empty());
    EXPECT_TRUE(values.formFields().empty());
}
