/*
 * Keeps what was entered in an enrolment form and turns it into request parameters. Texts and
 * choices share one map keyed by the field's icon, while pictures and the video are held apart
 * from it. recordText and tapChoice fill the map; missing and formFields read it and rely on blank
 * texts having been erased.
 */
#include "Special/EnrollValues.h"

#include "Model/Entity/EnrollEntity.h"
#include "Special/EnrollLayout.h"
#include "platform/base/Text.h"

#include <algorithm>

std::string EnrollValues::joined(const std::vector<std::string>& items)
{
    std::string text;
    // The comma goes in front of every item but the first: "a" and "b" give "a,b", and an empty
    // list gives an empty string.
    for (size_t i = 0; i < items.size(); ++i)
        text += (i ? "," : "") + items[i];
    return text;
}

void EnrollValues::recordText(const std::string& icon, const std::string& text)
{
    // An empty text also gives npos and erases the value. Any other text is stored untrimmed.
    if (text.find_first_not_of(" \t") == std::string::npos)
        m_values.erase(icon);
    else
        m_values[icon] = text;
}

void EnrollValues::tapChoice(const EnrollEntity& field, const std::string& title, bool wasSelected)
{
    if (EnrollLayout::kindOf(field) == EnrollLayout::Kind::Radio) {
        if (wasSelected)
            m_values.erase(field.icon);
        else
            m_values[field.icon] = title;
        return;
    }
    // A text under the same icon gives way to the list.
    auto* held = m_values.contains(field.icon) ? std::get_if<std::vector<std::string>>(&m_values[field.icon]) : nullptr;
    // The list is edited as a copy and stored back below. Unticking the last title leaves an empty
    // list under the icon, not an absent entry, which is why missing tests for emptiness.
    std::vector<std::string> ticked = held ? *held : std::vector<std::string> {};
    if (wasSelected) {
        if (auto found = std::ranges::find(ticked, title); found != ticked.end())
            ticked.erase(found);
    } else {
        ticked.push_back(title);
    }
    m_values[field.icon] = std::move(ticked);
}

void EnrollValues::removePicture(size_t index)
{
    if (index < m_pictures.size())
        m_pictures.erase(m_pictures.begin() + std::ptrdiff_t(index));
}

void EnrollValues::clear()
{
    m_values.clear();
    m_pictures.clear();
    m_video.reset();
}

std::optional<std::string> EnrollValues::missing(const std::vector<std::shared_ptr<EnrollEntity>>& fields) const
{
    for (const auto& field : fields) {
        if (!field)
            continue;
        const auto found = m_values.find(field->icon);
        const auto* list = found != m_values.end() ? std::get_if<std::vector<std::string>>(&found->second) : nullptr;
        // A stored text counts without a look at its content, because recordText keeps no blank
        // ones.
        const bool hasValue = found != m_values.end() && (!list || !list->empty());
        switch (EnrollLayout::kindOf(*field)) {
        case EnrollLayout::Kind::Text:
        case EnrollLayout::Kind::TextArea:
            if (!hasValue)
                return base::Text::format("请输入%s", field->name.c_str());
            break;
        case EnrollLayout::Kind::Radio:
        case EnrollLayout::Kind::Checkbox:
            if (!hasValue)
                return base::Text::format("请选择%s", field->name.c_str());
            break;
        case EnrollLayout::Kind::Pictures:
            if (m_pictures.empty())
                return base::Text::format("请添加要上传的%s", field->name.c_str());
            break;
        case EnrollLayout::Kind::Video:
            if (!m_video)
                return base::Text::format("请添加要上传的%s", field->name.c_str());
            break;
        // Fields of other kinds never hold up a submission.
        case EnrollLayout::Kind::Other:
            break;
        }
    }
    return std::nullopt;
}

std::map<std::string, std::string> EnrollValues::formFields() const
{
    std::map<std::string, std::string> fields;
    for (const auto& [icon, value] : m_values) {
        // An empty list still produces its parameter, with an empty value.
        if (const auto* list = std::get_if<std::vector<std::string>>(&value))
            fields[icon] = joined(*list);
        else
            fields[icon] = std::get<std::string>(value);
    }
    return fields;
}
