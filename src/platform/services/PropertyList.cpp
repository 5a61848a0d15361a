/*
 * Turns the text of an XML property list into a base::Value tree in one recursive pass. document()
 * checks the plist frame and leaves the content to parseValue(), which calls itself for the items
 * of a dict or an array. All the readers share m_pos, the offset of the next unread character, and
 * on success leave it just past what they took. A failure anywhere travels up as an empty
 * optional, so the caller gets the whole tree or nothing.
 */
#include "platform/services/PropertyList.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace services {

namespace {

// Deeper nesting than any configuration needs is refused rather than followed.
constexpr int kMaxDepth = 64;

// The lead byte tells the length and holds the top bits, and each following byte holds six more:
// 0xE9 becomes C3 A9. The caller must keep the code at or below 0x10FFFF, the end of Unicode.
void appendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string_view trimmed(std::string_view text)
{
    // isspace() is undefined for negative values, which a plain char above 0x7F can have, hence
    // the cast here and elsewhere.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Holds a view of the text, not a copy, so the text must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view xml)
        : m_text(xml)
    {
    }

    std::optional<base::Value> document()
    {
        skipMisc();
        Tag root;
        // A self-closing root is refused because it holds no value.
        if (!readTag(root) || root.name != "plist" || root.closing || root.selfClosing)
            return std::nullopt;
        skipMisc();
        auto value = parseValue(0);
        if (!value)
            return std::nullopt;
        skipMisc();
        Tag end;
        // The root holds exactly one value: a second one would be read here in place of the end
        // tag and fail.
        if (!readTag(end) || end.name != "plist" || !end.closing)
            return std::nullopt;
        skipMisc();
        if (m_pos != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    struct Tag {
        std::string name;
        bool closing = false;
        bool selfClosing = false;
    };

    // substr() accepts an offset equal to the size but throws beyond it, so m_pos must never pass
    // the end.
    bool startsWith(std::string_view prefix) const { return m_text.substr(m_pos).starts_with(prefix); }

    bool skipPast(std::string_view end)
    {
        size_t found = m_text.find(end, m_pos);
        if (found == std::string_view::npos) {
            // With no terminator the rest of the text counts as consumed. skipMisc() ignores the
            // result, and the next readTag() then fails at the end of the text.
            m_pos = m_text.size();
            return false;
        }
        m_pos = found + end.size();
        return true;
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }

    // Whitespace, comments, the XML declaration and the DOCTYPE.
    void skipMisc()
    {
        // The order of the tests matters: "<!--" also begins with "<!", and taken that way a
        // comment such as "<!-- a > b -->" would end at its first ">".
        for (;;) {
            skipSpace();
            if (startsWith("<?"))
                skipPast("?>");
            else if (startsWith("<!--"))
                skipPast("-->");
            else if (startsWith("<!"))
                skipPast(">");
            else
                return;
        }
    }

    // Reads a start or end tag from "<" through ">". After a failure m_pos may stand inside the
    // tag, so a caller that wants to go on must restore it, as atEndTag() does.
    bool readTag(Tag& tag)
    {
        if (!startsWith("<"))
            return false;
        ++m_pos;
        tag = {};
        if (startsWith("/")) {
            tag.closing = true;
            ++m_pos;
        }
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            // The delimiter is left unread because the loop below needs to see the "/" or ">".
            if (std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == '>')
                break;
            tag.name += c;
            ++m_pos;
        }
        if (tag.name.empty())
            return false;
        // Attributes (the root's version) are skipped, quoted values included.
        char quote = 0;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // m_pos is already past the ">", so the character before it is at m_pos - 2: in
                // "<true/>" the ">" is at 6, m_pos is 7 and the "/" is at 5.
                tag.selfClosing = m_pos >= 2 && m_text[m_pos - 2] == '/';
                return !(tag.closing && tag.selfClosing);
            }
        }
        return false;
    }

    std::optional<std::string> readText()
    {
        std::string out;
        // Stops in front of the "<" without taking it, so that elementText() can read the end tag
        // from there. White space in the text is kept.
        while (m_pos < m_text.size() && m_text[m_pos] != '<') {
            char c = m_text[m_pos];
            if (c != '&') {
                out += c;
                ++m_pos;
                continue;
            }
            size_t end = m_text.find(';', m_pos);
            if (end == std::string_view::npos)
                return std::nullopt;
            std::string_view entity = m_text.substr(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
            if (entity == "amp")
                out += '&';
            else if (entity == "lt")
                out += '<';
            else if (entity == "gt")
                out += '>';
            else if (entity == "quot")
                out += '"';
            else if (entity == "apos")
                out += '\'';
            else if (entity.starts_with("#")) {
                bool hex = entity.starts_with("#x") || entity.starts_with("#X");
                // from_chars() takes no base prefix, so it is cut off here: "#x41" leaves "41",
                // which in base 16 is 65, the letter A.
                std::string_view digits = entity.substr(hex ? 2 : 1);
                uint32_t code = 0;
                auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
                // from_chars() stops quietly at the first character that is no digit, so "12z"
                // would pass as 12 without the comparison of ptr with the end.
                if (digits.empty() || error != std::errc() || ptr != digits.data() + digits.size() || code == 0 || code > 0x10FFFF)
                    return std::nullopt;
                appendUtf8(out, code);
            } else {
                return std::nullopt;
            }
        }
        return out;
    }

    // The text of an element whose start tag was read, up to and including its end tag.
    std::optional<std::string> elementText(const Tag& start)
    {
        // "<string/>" has no end tag to look for and stands for an empty text.
        if (start.selfClosing)
            return std::string();
        auto text = readText();
        Tag end;
        if (!text || !readTag(end) || !end.closing || end.name != start.name)
            return std::nullopt;
        return text;
    }

    // Takes the end tag if it comes next; otherwise goes back to the start of the tag so that the
    // next reader gets it. The position is saved after skipMisc(), so even on false the space and
    // comments before the tag stay skipped.
    bool atEndTag(std::string_view name)
    {
        skipMisc();
        size_t saved = m_pos;
        Tag tag;
        if (readTag(tag) && tag.closing && tag.name == name)
            return true;
        m_pos = saved;
        return false;
    }

    std::optional<base::Value> parseValue(int depth)
    {
        // Limits the recursion and with it the use of the stack. The root value has depth 0, so 65
        // nested levels pass and the next is refused.
        if (depth > kMaxDepth)
            return std::nullopt;
        Tag tag;
        // An end tag here means that a value is missing, as after the last key of a dict.
        if (!readTag(tag) || tag.closing)
            return std::nullopt;

        if (tag.name == "dict") {
            base::Value::Dictionary dictionary;
            if (tag.selfClosing)
                return base::Value(std::move(dictionary));
            // The loop cannot run on at the end of the text: atEndTag() is false there, but
            // reading the key then fails.
            while (!atEndTag("dict")) {
                Tag keyTag;
                if (!readTag(keyTag) || keyTag.closing || keyTag.name != "key")
                    return std::nullopt;
                auto key = elementText(keyTag);
                if (!key)
                    return std::nullopt;
                // parseValue() expects to stand right at a tag, so the space between key and value
                // must go first. The array loop has this done by atEndTag().
                skipMisc();
                auto value = parseValue(depth + 1);
                if (!value)
                    return std::nullopt;
                // When a key occurs twice, the later value wins.
                dictionary.insert_or_assign(std::move(*key), std::move(*value));
            }
            return base::Value(std::move(dictionary));
        }
        if (tag.name == "array") {
            base::Value::Array array;
            if (tag.selfClosing)
                return base::Value(std::move(array));
            while (!atEndTag("array")) {
                auto value = parseValue(depth + 1);
                if (!value)
                    return std::nullopt;
                array.push_back(std::move(*value));
            }
            return base::Value(std::move(array));
        }
        if (tag.name == "true" || tag.name == "false") {
            // The long form "<true></true>" is accepted too; only the name decides the value.
            if (!tag.selfClosing && !elementText(tag))
                return std::nullopt;
            return base::Value(tag.name == "true");
        }
        if (tag.name == "string" || tag.name == "date" || tag.name == "data") {
            auto text = elementText(tag);
            if (!text)
                return std::nullopt;
            return base::Value(std::move(*text));
        }
        if (tag.name == "integer") {
            auto text = elementText(tag);
            if (!text)
                return std::nullopt;
            std::string_view digits = trimmed(*text);
            // from_chars() knows a minus sign but no plus, so "+5" is cut to "5".
            if (digits.starts_with("+"))
                digits.remove_prefix(1);
            int64_t number = 0;
            auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            // A number outside the int64_t range sets the error and fails the parse instead of
            // wrapping.
            if (digits.empty() || error != std::errc() || ptr != digits.data() + digits.size())
                return std::nullopt;
            return base::Value(number);
        }
        if (tag.name == "real") {
            auto text = elementText(tag);
            if (!text)
                return std::nullopt;
            // strtod() needs text that ends in a null character, which a view does not promise,
            // hence the copy.
            std::string number(trimmed(*text));
            char* end = nullptr;
            double value = std::strtod(number.c_str(), &end);
            // strtod() stops at the first character it cannot use: for "1.5x" that is the x, short
            // of the end, so the text is refused.
            if (number.empty() || end != number.c_str() + number.size())
                return std::nullopt;
            return base::Value(value);
        }
        // An element of any other name fails the whole parse rather than being skipped.
        return std::nullopt;
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

}

std::optional<base::Value> PropertyList::parse(std::string_view xml)
{
    return Parser(xml).document();
}

std::optional<base::Value> PropertyList::readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // The extra parentheses keep this from being read as the declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    // `bytes` lives until the parse returns, as the parser's view requires.
    return parse(bytes);
}

}
