/*
 * Lays the form out from top to bottom with one running offset: the intro's measured height sets
 * where the fields start, and each field is placed at the offset and then adds its own height to
 * it. The kind of a field picks its geometry, and its value supplies the choices or the number of
 * tiles. Captions and choice titles go through one shared fitting routine, so those results depend
 * on the current text measurer. Tile states and the keyboard lift are separate calculations that
 * take plain numbers and need no form.
 */
#include "Special/EnrollLayout.h"

#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Util/TextBounds.h"
#include "platform/base/Text.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace EnrollLayout {

namespace {

// The intro is measured within a fixed width, whatever the screen's.
constexpr double kIntroMeasureWidth = 294;
// A double, so that the row count is divided as a real number before it is rounded up. The 3 in
// the choice grid of form must stay equal to it.
constexpr double kChoiceColumns = 3;
constexpr double kCaptionX = 13;
constexpr double kCaptionWidth = 100;
constexpr double kCaptionHeight = 19;
constexpr int kCaptionLines = 2;
const ui::Font kCaptionFont = ui::Font::boldSystemFont(17);
const ui::Font kChoiceFont = ui::Font::systemFont(15);

ui::Font sized(ui::Font font, double size)
{
    font.size = size;
    return font;
}

// A caption at the top `y` the field gives it, ending at `endX` where the controls beside it
// begin; a wrapped caption grows about the same middle.
ui::Rect captionFrame(const std::string& name, double y, double endX, TextFit& fit)
{
    const double width = endX - kCaptionX;
    fit = fitText(name, kCaptionFont, width, kCaptionLines);
    // A wrapped caption is moved up by half of what it gains: two lines of 20 give a height of 40
    // and a top of y - 10.5. One line keeps the fixed height, even at a smaller font size.
    const double height = fit.lines > 1
        ? std::max(kCaptionHeight, ui::TextMeasurer::roundedUp(fit.lines * ui::TextMeasurer::current().lineHeight(fit.font)))
        : kCaptionHeight;
    return { kCaptionX, y + (kCaptionHeight - height) / 2, width, height };
}

}

TextFit fitText(std::string_view text, const ui::Font& font, double roomWidth, int maxLines)
{
    auto& measurer = ui::TextMeasurer::current();
    // The given size, then each whole size below it down to the smallest.
    std::vector<double> sizes { font.size };
    // Size 17 gives 17, 16 and so on down to 10. A font already at 10 or below is tried only at
    // its own size.
    for (double size = std::ceil(font.size) - 1; size >= kSmallestFontSize; --size)
        sizes.push_back(size);
    // Sizes run from largest to smallest, so the first that fits is the largest that does.
    for (double size : sizes) {
        const ui::Font tried = sized(font, size);
        if (ui::TextMeasurer::roundedUp(measurer.widthOfLine(text, tried)) <= roomWidth)
            return { tried, 1 };
    }
    // With a single line allowed the list is empty, and control drops straight to the smallest
    // size.
    for (double size : maxLines > 1 ? sizes : std::vector<double> {}) {
        const ui::Font tried = sized(font, size);
        const auto lines = std::lround(measurer.heightOfText(text, tried, roomWidth) / measurer.lineHeight(tried));
        if (lines <= maxLines)
            return { tried, int(std::max<long>(lines, 1)) };
    }
    // The min keeps a font that was given below the smallest size from being enlarged.
    return { sized(font, std::min(font.size, kSmallestFontSize)), std::max(maxLines, 1) };
}

Kind kindOf(const EnrollEntity& field)
{
    if (field.type == "text")
        return Kind::Text;
    if (field.type == "textarea")
        return Kind::TextArea;
    if (field.type == "radio")
        return Kind::Radio;
    if (field.type == "checkbox")
        return Kind::Checkbox;
    if (field.type == "pic")
        return Kind::Pictures;
    if (field.type == "video")
        return Kind::Video;
    return Kind::Other;
}

std::vector<std::string> choices(const std::string& value)
{
    return base::Text::split(value, "/");
}

size_t tileCount(const std::string& value)
{
    const int64_t count = base::Text::longLongValue(value);
    // Values below 1 are handled before the cast, since a negative count would turn into a huge
    // size_t.
    return count < 1 ? 0 : size_t(std::min<int64_t>(count, int64_t(kMostTiles)));
}

Form form(const SpecialType& block, bool hasSign, double width)
{
    Form made;
    const double h = TextBounds::heightShown(block.intro, ui::Font::systemFont(15), kIntroMeasureWidth);
    // At a width of 320 this frame is exactly the 294 measured; on other widths the height still
    // comes from 294.
    made.intro = { 13, 13, width - 26, h + 1 };
    made.introText = TextBounds::shown(block.intro, TextBounds::kRowTextCharacters);
    made.introLine = { 9, h + 26.5, width - 18, 0.5 };
    // The top of the next field. The cases below only read it; it moves on once, after the switch.
    double v = h + 30;
    if (hasSign) {
        made.addAnother = ui::Rect { 15, v + 10, 190, 50 };
        made.height = v + 70;
        return made;
    }
    std::vector<std::shared_ptr<EnrollEntity>> fields;
    for (const auto& item : block.array) {
        auto* row = std::get_if<std::shared_ptr<NewsUnit>>(&item);
        // Items of other types are dropped before the layout, so that "last" means the last
        // enrolment field and not the last item of the block.
        if (auto field = row ? std::dynamic_pointer_cast<EnrollEntity>(*row) : nullptr)
            fields.push_back(field);
    }
    for (size_t k = 0; k < fields.size(); ++k) {
        const EnrollEntity& entity = *fields[k];
        const bool last = k + 1 == fields.size();
        Field field;
        field.kind = kindOf(entity);
        switch (field.kind) {
        case Kind::Text:
            field.underline = ui::Rect { 63, v + 42, width - 76, 0.5 };
            // The underline is set first because the caption ends at its left edge: from 13 to 63,
            // a room of 50.
            field.caption = captionFrame(entity.name, v + 20, field.underline->minX(), field.captionFit);
            field.editor = { 68, v + 5, width - 81, 35 };
            field.height = 50;
            break;
        case Kind::TextArea:
            field.caption = captionFrame(entity.name, v + 13, kCaptionX + kCaptionWidth, field.captionFit);
            field.box = { 13, v + 43, width - 26, 85 };
            field.editor = { 17, v + 44, width - 34, 80 };
            if (!entity.value.empty())
                field.hint = ui::Rect { 22, v + 53, 150, 15 };
            if (!last)
                field.separator = ui::Rect { 9, v + 143, width - 18, 0.5 };
            field.height = 144;
            break;
        case Kind::Radio:
        case Kind::Checkbox: {
            const auto titles = choices(entity.value);
            const size_t count = titles.size();
            for (size_t j = 0; j < count; ++j) {
                // Choice 4 falls in column 1 of row 1, at x 155 and y v + 63.
                field.choices.push_back({ 63 + double(j % 3) * 92, v + 15 + double(j / 3) * 48, 60, 30 });
                field.choiceFits.push_back(fitText(titles[j], kChoiceFont, field.choices.back().width() - 2 * kChoiceTitleInset, 1));
            }
            // The choices must be placed before this, since the first button bounds the caption.
            field.caption = captionFrame(entity.name, v + 20, count > 0 ? field.choices.front().minX() : kCaptionX + kCaptionWidth, field.captionFit);
            // Four choices make two rows and a height of 108; the separator then lies at v +
            // 107.5, just inside the field.
            const double rows = std::ceil(double(count) / kChoiceColumns);
            if (!last && count > 0)
                field.separator = ui::Rect { 9, field.choices.back().minY() + 44.5, width - 19, 0.5 };
            field.height = rows * 48 + 12;
            break;
        }
        case Kind::Pictures:
        case Kind::Video: {
            field.caption = captionFrame(entity.name, v + 13, kCaptionX + kCaptionWidth, field.captionFit);
            const size_t count = field.kind == Kind::Video ? 1 : tileCount(entity.value);
            for (size_t j = 0; j < count; ++j)
                field.tiles.push_back({ 11 + 77 * double(j), v + 38, 68, 68 });
            if (!last)
                field.separator = ui::Rect { 9, v + 111.5, width - 18, 0.5 };
            field.height = 112;
            break;
        }
        case Kind::Other:
            // The height stays 0, so the next field starts at the same offset, but the entry is
            // still added to keep the indexes in step with the block's fields.
            break;
        }
        v += field.height;
        made.fields.push_back(std::move(field));
    }
    made.submit = ui::Rect { 13, v + 16, width - 26, 44 };
    made.height = v + 76;
    return made;
}

Tile tile(size_t index, size_t pictures)
{
    // With 2 pictures, tiles 0 and 1 show them, tile 2 is empty and the rest are hidden.
    if (index < pictures)
        return Tile::Picture;
    return index == pictures ? Tile::Empty : Tile::Hidden;
}

std::optional<double> keyboardLift(double viewHeight, double centreY, bool textBox)
{
    // In a page 480 high with the centre at 300, a text field has 116 left and is lifted by 100; a
    // text box has 56 left and is lifted by 160.
    const double room = viewHeight - centreY - (textBox ? 124 : 64);
    if (room >= kKeyboardHeight)
        return std::nullopt;
    return kKeyboardHeight - room;
}

}
