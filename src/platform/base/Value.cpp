/*
 * Converts values to JSON and back so that kinds JSON lacks survive the trip. Dates, data and
 * strings that are not valid UTF-8 are written as one-member objects under a reserved "$" key, the
 * bytes as base64. There are two writers, one building a JSON tree and one appending text straight
 * to a string, and a single reader that undoes both, so a change to a tag or to the key escaping
 * has to be made in all three. A separate depth check counts the nesting levels a value needs.
 */
#include "platform/base/Value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/base/Json.h"
#include "platform/base/Text.h"

namespace base {

namespace {

// These keys are part of the stored format: under a changed tag, values already written would read
// back as plain dictionaries.
constexpr std::string_view dateTag = "$date";
constexpr std::string_view dataTag = "$data";
// A text that is not valid UTF-8 cannot be a JSON string without its bad bytes being replaced:
// it is kept as its bytes instead, so it reads back exactly as it was.
constexpr std::string_view bytesTextTag = "$text";
// A view, not a copy: the text must outlive the span.
std::span<const uint8_t> bytesOf(const std::string& text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

// A character's position is its six-bit value; base64Digit has to agree with this order.
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string encodeBase64(std::span<const uint8_t> bytes)
{
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The one or two bytes left are placed at the top of the 24 bits, with zeros below. The
        // single byte 0x4D gives digits 19 and 16, so "TQ==".
        uint32_t n = bytes[i] << 16;
        if (rest == 2)
            n |= bytes[i + 1] << 8;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += rest == 2 ? alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Returns -1 for any character outside the alphabet, '=' included, which is how the decoder
// refuses padding in the wrong place.
int base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Strict: padded groups of four, as encodeBase64 writes them.
std::optional<Value::Data> decodeBase64(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    Value::Data out;
    // Padding can make this up to two bytes more than needed.
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        // Padding counts only in the last group. "TQ==" has pad 2 and yields one byte; in "T==="
        // pad is also 2, but the second character is then looked up as a digit and refused.
        if (last && text[i + 3] == '=')
            pad = text[i + 2] == '=' ? 2 : 1;
        uint32_t n = 0;
        for (int j = 0; j < 4; ++j) {
            // Padded places count as zero bits, so the bytes in front of them keep their position
            // in n.
            int digit = j >= 4 - pad ? 0 : base64Digit(text[i + j]);
            if (digit < 0)
                return std::nullopt;
            n = (n << 6) | static_cast<uint32_t>(digit);
        }
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (pad < 2)
            out.push_back(static_cast<uint8_t>(n >> 8));
        if (pad < 1)
            out.push_back(static_cast<uint8_t>(n));
    }
    return out;
}

}

nlohmann::json Value::toJson() const
{
    switch (kind()) {
    case Kind::Null:
        return nullptr;
    case Kind::Bool:
        return *asBool();
    case Kind::Integer:
        return *asInteger();
    case Kind::Double:
        // JSON has no NaN or infinity, so such a number becomes null and does not read back as a
        // double.
        if (!std::isfinite(*asDouble()))
            return nullptr;
        return *asDouble();
    case Kind::String:
        if (!Text::isValidUtf8(*asString()))
            return nlohmann::json::object({ { bytesTextTag, encodeBase64(bytesOf(*asString())) } });
        return *asString();
    case Kind::Date:
        return nlohmann::json::object({ { dateTag, asDate()->secondsSince1970 } });
    case Kind::Data:
        return nlohmann::json::object({ { dataTag, encodeBase64(*asData()) } });
    case Kind::Array: {
        auto array = nlohmann::json::array();
        for (auto& element : *asArray())
            array.push_back(element.toJson());
        return array;
    }
    case Kind::Dictionary: {
        auto object = nlohmann::json::object();
        for (auto& [key, element] : *asDictionary())
            object[key.starts_with('$') ? "$" + key : key] = element.toJson();
        return object;
    }
    }
    return nullptr;
}

// Tells whether the JSON form needs at most `depth` levels of nesting. A container at depth 0
// fails before its elements are looked at, so the recursion goes no deeper than `depth`. A
// dictionary holding an array of dates needs 3.
bool Value::nestsAtMost(int depth) const
{
    switch (kind()) {
    // Both are written as a tagged object, which takes a level of its own.
    case Kind::Date:
    case Kind::Data:
        return depth >= 1;
    case Kind::Array:
        return depth >= 1 && std::all_of(asArray()->begin(), asArray()->end(), [&](const Value& element) {
            return element.nestsAtMost(depth - 1);
        });
    case Kind::Dictionary:
        return depth >= 1 && std::all_of(asDictionary()->begin(), asDictionary()->end(), [&](const auto& entry) {
            return entry.second.nestsAtMost(depth - 1);
        });
    default:
        return true;
    }
}

// Appends to what `out` already holds, so nested values share one string and no JSON tree is built
// on the way.
void Value::appendJson(std::string& out) const
{
    switch (kind()) {
    case Kind::Null:
        out += "null";
        return;
    case Kind::Bool:
        out += *asBool() ? "true" : "false";
        return;
    case Kind::Integer:
        Json::appendNumber(out, *asInteger());
        return;
    case Kind::Double:
        Json::appendNumber(out, *asDouble());
        return;
    case Kind::String:
        if (!Text::isValidUtf8(*asString())) {
            out += '{';
            Json::appendString(out, bytesTextTag);
            out += ':';
            Json::appendString(out, encodeBase64(bytesOf(*asString())));
            out += '}';
            return;
        }
        Json::appendString(out, *asString());
        return;
    case Kind::Date:
        out += '{';
        Json::appendString(out, dateTag);
        out += ':';
        Json::appendNumber(out, asDate()->secondsSince1970);
        out += '}';
        return;
    case Kind::Data:
        out += '{';
        Json::appendString(out, dataTag);
        out += ':';
        Json::appendString(out, encodeBase64(*asData()));
        out += '}';
        return;
    case Kind::Array: {
        out += '[';
        bool first = true;
        for (auto& element : *asArray()) {
            // The exchange answers true only for the first element, so commas go between elements
            // and an empty array stays "[]".
            if (!std::exchange(first, false))
                out += ',';
            element.appendJson(out);
        }
        out += ']';
        return;
    }
    case Kind::Dictionary: {
        // Escaping keys that start with "$" keeps their order, so the map's order is the text's.
        out += '{';
        bool first = true;
        for (auto& [key, element] : *asDictionary()) {
            if (!std::exchange(first, false))
                out += ',';
            Json::appendString(out, key.starts_with('$') ? "$" + key : key);
            out += ':';
            element.appendJson(out);
        }
        out += '}';
        return;
    }
    }
}

Value Value::fromJson(const nlohmann::json& json)
{
    switch (json.type()) {
    case nlohmann::json::value_t::boolean:
        return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
        return json.get<int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
        auto number = json.get<uint64_t>();
        // Whole numbers above the int64_t range become doubles rather than wrapping to negative:
        // 9223372036854775808 reads as 2 to the 63rd, and larger ones may lose low digits.
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return static_cast<double>(number);
        return static_cast<int64_t>(number);
    }
    case nlohmann::json::value_t::number_float:
        return json.get<double>();
    case nlohmann::json::value_t::string:
        return json.get<std::string>();
    case nlohmann::json::value_t::array: {
        Array array;
        array.reserve(json.size());
        for (auto& element : json)
            array.push_back(fromJson(element));
        return array;
    }
    case nlohmann::json::value_t::object: {
        // A tagged value has exactly one member. With a second member, or a payload of the wrong
        // type or unsound base64, the object is read as an ordinary dictionary, so its content is
        // kept.
        if (json.size() == 1) {
            auto it = json.begin();
            if (it.key() == dateTag && it->is_number())
                return base::Date { it->get<double>() };
            if (it.key() == dataTag && it->is_string()) {
                if (auto bytes = decodeBase64(it->get_ref<const std::string&>()))
                    return std::move(*bytes);
            }
            if (it.key() == bytesTextTag && it->is_string()) {
                if (auto bytes = decodeBase64(it->get_ref<const std::string&>()))
                    return std::string(bytes->begin(), bytes->end());
            }
        }
        Dictionary dictionary;
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            // Takes off the one "$" the writers add: a dictionary's own key "$date" is stored as
            // "$$date", which matches no tag above, and comes back as "$date". A key with a single
            // "$" is kept as it stands.
            dictionary.emplace(key.starts_with("$$") ? key.substr(1) : key, fromJson(it.value()));
        }
        return dictionary;
    }
    // JSON null ends up here, as does any type the cases above do not name.
    default:
        return Value();
    }
}

}
