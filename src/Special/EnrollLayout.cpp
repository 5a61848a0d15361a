#include "Special/EnrollLayout.h"

#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/Text.h"
#include "platform/gfx/Font.h"

#include <algorithm>
#include <cmath>

namespace EnrollLayout {

namespace {

// The intro is measured within a fixed width, whatever the screen's.
constexpr double kIntroMeasureWidth = 294;
constexpr double kChoiceColumns = 3;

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
    return count < 1 ? 0 : size_t(std::min<int64_t>(count, int64_t(kMostTiles)));
}

Form form(const SpecialType& block, bool hasSign, double width)
{
    Form made;
    const double h = SystemUtils::heightForString_withFont_withWidth(block.intro, ui::Font::systemFont(15), kIntroMeasureWidth);
    made.intro = { 13, 13, width - 26, h + 1 };
    made.introLine = { 9, h + 26.5, width - 18, 0.5 };
    double v = h + 30;
    if (hasSign) {
        made.addAnother = ui::Rect { 15, v + 10, 190, 50 };
        made.height = v + 70;
        return made;
    }
    std::vector<std::shared_ptr<EnrollEntity>> fields;
    for (const auto& item : block.array) {
        auto* row = std::get_if<std::shared_ptr<NewsUnit>>(&item);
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
            field.caption = { 13, v + 20, 100, 19 };
            field.underline = ui::Rect { 63, v + 42, width - 76, 0.5 };
            field.editor = { 68, v + 5, width - 81, 35 };
            field.height = 50;
            break;
        case Kind::TextArea:
            field.caption = { 13, v + 13, 100, 19 };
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
            field.caption = { 13, v + 20, 100, 19 };
            const size_t count = choices(entity.value).size();
            for (size_t j = 0; j < count; ++j)
                field.choices.push_back({ 63 + double(j % 3) * 92, v + 15 + double(j / 3) * 48, 60, 30 });
            const double rows = std::ceil(double(count) / kChoiceColumns);
            if (!last && count > 0)
                field.separator = ui::Rect { 9, field.choices.back().minY() + 44.5, width - 19, 0.5 };
            field.height = rows * 48 + 12;
            break;
        }
        case Kind::Pictures:
        case Kind::Video: {
            field.caption = { 13, v + 13, 100, 19 };
            const size_t count = field.kind == Kind::Video ? 1 : tileCount(entity.value);
            for (size_t j = 0; j < count; ++j)
                field.tiles.push_back({ 11 + 77 * double(j), v + 38, 68, 68 });
            if (!last)
                field.separator = ui::Rect { 9, v + 111.5, width - 18, 0.5 };
            field.height = 112;
            break;
        }
        case Kind::Other:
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
    if (index < pictures)
        return Tile::Picture;
    return index == pictures ? Tile::Empty : Tile::Hidden;
}

std::optional<double> keyboardLift(double viewHeight, double centreY, bool textBox)
{
    const double room = viewHeight - centreY - (textBox ? 124 : 64);
    if (room >= kKeyboardHeight)
        return std::nullopt;
    return kKeyboardHeight - room;
}

}
