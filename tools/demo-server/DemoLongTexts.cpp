/*
 * Turns a "kind:length" setting into a text and writes that text over chosen string members of a
 * reply's JSON. The request's script, m and act decide which member names count. A reply passes
 * through untouched when no names apply, its status is not 200, or its body has no "variable". The
 * text is built afresh for each reply, with no state kept between calls.
 */
#include "demo-server/DemoLongTexts.h"

#include "platform/base/Json.h"

#include <charconv>
#include <vector>

using base::Json;
using nlohmann::json;

namespace demo {

namespace {

// The members named `keys` that hold text, anywhere in `value`, set to `text`.
void replaceTexts(json& value, const std::vector<std::string_view>& keys, const std::string& text)
{
    if (value.is_array()) {
        for (auto& element : value)
            replaceTexts(element, keys, text);
        return;
    }
    if (!value.is_object())
        return;
    for (auto& [key, member] : value.items()) {
        bool named = false;
        for (auto wanted : keys)
            named = named || key == wanted;
        // A named member that holds an array or object is searched instead of overwritten, so its
        // own texts are still reached; numbers and nulls end the recursion unchanged.
        if (named && member.is_string())
            member = text;
        else
            replaceTexts(member, keys, text);
    }
}

// `count` characters of `cycle`, each one UTF-8 sequence of `width` bytes, repeated.
std::string repeated(std::string_view cycle, size_t width, size_t count)
{
    std::string text;
    text.reserve(count * width);
    for (size_t i = 0; i < count; ++i) {
        // The wrap lands on a character boundary only while the cycle's size is a multiple of
        // `width`: for the 26 letters, i = 27 gives offset 1, "b".
        const size_t at = (i * width) % cycle.size();
        text.append(cycle.substr(at, width));
    }
    return text;
}

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
// Each character must take three bytes, the width make() cuts by; a single ASCII digit here would
// split the characters after it.
constexpr std::string_view kChinese = "岱川日报记者从市有关部门获悉老城片区改造工程进展顺利各项工作正在有序推进";

}

std::optional<DemoLongTexts::Text> DemoLongTexts::parse(std::string_view setting)
{
    const auto colon = setting.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = setting.substr(0, colon);
    const std::string_view number = setting.substr(colon + 1);
    Text text;
    if (name == "letters")
        text.kind = Kind::Letters;
    else if (name == "chinese")
        text.kind = Kind::Chinese;
    else if (name == "mixed")
        text.kind = Kind::Mixed;
    else
        return std::nullopt;
    // The whole rest must be one number that fits: "letters:", "letters:-5" and "letters:10x" are
    // refused, while "letters:0" is accepted and gives an empty text.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), text.length);
    if (number.empty() || error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return text;
}

std::string DemoLongTexts::make(const Text& text)
{
    switch (text.kind) {
    case Kind::Letters:
        return repeated(kLetters, 1, text.length);
    case Kind::Chinese:
        return repeated(kChinese, 3, text.length);
    case Kind::Mixed:
        break;
    }
    std::string mixed = "مرحبا بكم في صحيفة المدينة ";
    mixed += "שלום וברוכים הבאים לעיתון ";
    mixed += "e";
    for (size_t i = 0; i < kCombiningMarks; ++i)
        mixed += "\u0301";
    mixed += " ";
    // A family of man, woman, girl and boy, joined again and again into one cluster.
    static constexpr std::string_view family[] = { "\U0001F468", "\U0001F469", "\U0001F467", "\U0001F466" };
    // Joiners go only between emoji, one fewer than there are emoji.
    for (size_t i = 0; i < kJoinedEmoji; ++i) {
        if (i > 0)
            mixed += "\u200D";
        mixed += family[i % 4];
    }
    mixed += " ";
    return mixed + repeated(kLetters, 1, text.length);
}

DemoReply DemoLongTexts::replace(const DemoRequest& request, DemoReply normal, const Text& setting)
{
    std::vector<std::string_view> keys;
    if (request.script == "news.php" && request.m == "comment" && request.act.empty())
        keys = { "content" };
    else if (request.script == "news.php" && request.m == "push")
        keys = { "title" };
    else if (request.script == "news.php" && request.m == "zview")
        keys = { "title", "abstract", "name", "intro", "description", "content" };
    else if (request.script == "paper.php" && request.m == "index")
        keys = { "title" };
    if (keys.empty() || normal.status != 200)
        return normal;
    auto reply = Json::parseObject(normal.body);
    if (!reply || !reply->contains("variable"))
        return normal;
    // Only "variable" is searched, so the reply's "Message" keeps its texts.
    replaceTexts((*reply)["variable"], keys, make(setting));
    normal.body = Json::dump(*reply);
    return normal;
}

}
