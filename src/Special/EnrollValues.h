#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class EnrollEntity;

namespace ui {
class Image;
}

// What the reader entered in an enrolment form: a value per field `icon` (a text, a chosen
// title, or the ticked titles of a checkbox in the order they were ticked), the picked pictures
// and the picked video, which all picture fields and all video fields share. Fields that share
// an icon share its value.
class EnrollValues {
public:
    using Value = std::variant<std::string, std::vector<std::string>>;

    // The parameter names the uploaded media are sent under.
    static constexpr const char* kPicturesKey = "uppic";
    static constexpr const char* kVideoKey = "upvideo";

    // A text as typed, or no value when it holds nothing but spaces and tabs.
    void recordText(const std::string& icon, const std::string& text);
    // A tap on a choice that was (not) selected: a radio field takes the title or, tapped again,
    // loses its value; a checkbox field adds the title to its list or removes it.
    void tapChoice(const EnrollEntity& field, const std::string& title, bool wasSelected);

    void addPicture(std::shared_ptr<ui::Image> picture) { m_pictures.push_back(std::move(picture)); }
    // Nothing for an index without a picture.
    void removePicture(size_t index);
    const std::vector<std::shared_ptr<ui::Image>>& pictures() const { return m_pictures; }
    void setVideo(std::filesystem::path file) { m_video = std::move(file); }
    void removeVideo() { m_video.reset(); }
    const std::optional<std::filesystem::path>& video() const { return m_video; }

    const std::map<std::string, Value>& values() const { return m_values; }
    // Every value, the media too.
    void clear();

    // The first field in form order that has no value (an empty checkbox list has none; picture
    // and video fields look at the media), as its notice: "请输入…", "请选择…" or
    // "请添加要上传的…" with the field's name; none when nothing is missing.
    std::optional<std::string> missing(const std::vector<std::shared_ptr<EnrollEntity>>& fields) const;

    // The form's fields without the media: every value under its icon, a list joined by ",".
    std::map<std::string, std::string> formFields() const;
    // Items as the form sends a list: joined by ",".
    static std::string joined(const std::vector<std::string>& items);

private:
    std::map<std::string, Value> m_values;
    std::vector<std::shared_ptr<ui::Image>> m_pictures;
    std::optional<std::filesystem::path> m_video;
};
