#include "platform/base/Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Text.h"

namespace base {

namespace {

template<typename Int>
Int clampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits as doubles: max() rounds up to 2^63 (or 2^31 exactly), so compare with >=.
    constexpr double upper = static_cast<double>(std::numeric_limits<Int>::max());
    constexpr double lower = static_cast<double>(std::numeric_limits<Int>::min());
    if (value >= upper)
        return std::numeric_limits<Int>::max();
    if (value <= lower)
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(value); // truncates toward zero
}

template<typename Int>
Int numberToInt(const nlohmann::json& value)
{
    if (value.is_number_unsigned()) {
        auto number = value.get<uint64_t>();
        auto max = static_cast<uint64_t>(std::numeric_limits<Int>::max());
        return number > max ? std::numeric_limits<Int>::max() : static_cast<Int>(number);
    }
    if (value.is_number_integer()) {
        auto number = value.get<int64_t>();
        if (number > static_cast<int64_t>(std::numeric_limits<Int>::max()))
            return std::numeric_limits<Int>::max();
        if (number < static_cast<int64_t>(std::numeric_limits<Int>::min()))
            return std::numeric_limits<Int>::min();
        return static_cast<Int>(number);
    }
    return clampToInt<Int>(value.get<double>());
}

// True when the text is one number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view text)
{
    size_t i = 0;
    auto digits = [&] {
        size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    size_t start = i;
    size_t integerDigits = digits();
    if (integerDigits == 0 || (integerDigits > 1 && text[start] == '0'))
        return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

// The power of ten of a number's first significant digit plus its exponent: 400 for "1e400",
// -400 for "0.01e-398"; 0 for zero. Enough to tell a number too large from one too small.
int64_t decimalMagnitude(std::string_view number)
{
    auto isDigit = [&](size_t i) { return i < number.size() && number[i] >= '0' && number[i] <= '9'; };
    size_t i = number.starts_with('-') ? 1 : 0;
    size_t integerStart = i;
    while (isDigit(i))
        ++i;
    std::optional<int64_t> magnitude;
    for (size_t k = integerStart; k < i && !magnitude; ++k) {
        if (number[k] != '0')
            magnitude = static_cast<int64_t>(i - k) - 1;
    }
    if (i < number.size() && number[i] == '.') {
        size_t fractionStart = ++i;
        for (; isDigit(i); ++i) {
            if (!magnitude && number[i] != '0')
                magnitude = -static_cast<int64_t>(i - fractionStart + 1);
        }
    }
    if (!magnitude)
        return 0;
    int64_t exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+'))
            ++i;
        for (; isDigit(i); ++i)
            exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), 1'000'000'000);
        if (negative)
            exponent = -exponent;
    }
    return *magnitude + exponent;
}

// True for the text of one number beyond the range of a double ("1e400", "-1E+999", 400 digits),
// which the parser would refuse along with the whole text. A number too small to tell from zero
// reads as zero and is fine.
bool overflowsDouble(std::string_view number)
{
    // A double reaches about 1.8e308: only an exponent or some 309 digits can go beyond it.
    if (number.size() < 300 && number.find_first_of("eE") == std::string_view::npos)
        return false;
    if (!isJsonNumber(number))
        return false; // the parser refuses it as it is
    double value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    return result.ec == std::errc::result_out_of_range && decimalMagnitude(number) > 0;
}

struct Scan {
    bool tooDeep { false };
    // Offset and length of every number too large for a double.
    std::vector<std::pair<size_t, size_t>> overflows;
};

// Walks the text outside strings once: whether arrays and objects nest more than `limit` deep,
// and where the numbers too large for a double are. The text need not be valid JSON (the parser
// judges that).
Scan scan(std::string_view bytes, int limit)
{
    Scan found;
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                found.tooDeep = true;
                return found;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // Outside strings only numbers hold these characters.
            size_t end = bytes.find_first_not_of("0123456789+-.eE", i);
            end = end == std::string_view::npos ? bytes.size() : end;
            if (overflowsDouble(bytes.substr(i, end - i)))
                found.overflows.emplace_back(i, end - i);
            i = end - 1;
        }
    }
    return found;
}

}

std::optional<nlohmann::json> Json::parse(std::string_view bytes)
{
    Scan found = scan(bytes, maxDepth);
    if (found.tooDeep)
        return std::nullopt;
    // A number too large for a double reads as null, a missing value, so that the rest of the
    // text is still read.
    std::string patched;
    if (!found.overflows.empty()) {
        size_t from = 0;
        for (auto [offset, length] : found.overflows) {
            patched.append(bytes.substr(from, offset - from));
            patched.append("null");
            from = offset + length;
        }
        patched.append(bytes.substr(from));
        bytes = patched;
    }
    // allow_exceptions = false yields a "discarded" value instead of throwing.
    auto value = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<nlohmann::json> Json::parseObject(std::string_view bytes)
{
    auto value = parse(bytes);
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

std::string Json::dump(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// The bytes a string copies as they are: printable ASCII other than the quote and the backslash.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain {};
    for (int c = 0x20; c < 0x80; ++c)
        plain[c] = c != '"' && c != '\\';
    return plain;
}();

// True when none of the eight bytes at `bytes` needs care: each is plain as above.
bool eightPlain(const char* bytes)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    auto hasZeroByte = [](uint64_t v) { return (v - ones) & ~v & highs; };
    uint64_t special = (word & highs) // 0x80 and above
        | ((word - ones * 0x20) & ~word & highs) // below 0x20
        | hasZeroByte(word ^ (ones * '"')) | hasZeroByte(word ^ (ones * '\\'));
    return special == 0;
}

// The length of the well-formed UTF-8 sequence of two to four bytes at `text[i]`, else 0.
size_t utf8SequenceAt(std::string_view text, size_t i)
{
    auto byte = [&](size_t k) -> uint8_t { return i + k < text.size() ? static_cast<uint8_t>(text[i + k]) : 0; };
    auto continuation = [](uint8_t b, uint8_t low = 0x80, uint8_t high = 0xBF) { return b >= low && b <= high; };
    uint8_t lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(byte(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
        uint8_t low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(byte(1), low, high) && continuation(byte(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // No overlong forms (F0 80..8F) and nothing beyond U+10FFFF (F4 90..BF).
        uint8_t low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(byte(1), low, high) && continuation(byte(2)) && continuation(byte(3)) ? 4 : 0;
    }
    return 0;
}

// The escape of a byte below 0x80 that is not copied as it is: the short forms JSON has, else \u00XX.
std::string escapeOf(uint8_t c)
{
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default:
        static constexpr char kHex[] = "0123456789abcdef";
        return { '\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15] };
    }
}

}

void Json::appendString(std::string& out, std::string_view text)
{
    const size_t start = out.size();
    out += '"';
    size_t run = 0; // the first byte not yet copied
    size_t i = 0;
    while (i < text.size()) {
        while (i + 8 <= text.size() && eightPlain(text.data() + i))
            i += 8;
        if (i == text.size())
            break;
        auto c = static_cast<uint8_t>(text[i]);
        if (kPlain[c]) {
            ++i;
        } else if (c >= 0x80) {
            size_t length = utf8SequenceAt(text, i);
            if (length == 0) {
                // Text that is not valid UTF-8 is rare: the serialiser's replacement does it.
                out.resize(start);
                out += dump(nlohmann::json(std::string(text)));
                return;
            }
            i += length;
        } else {
            out.append(text.data() + run, i - run);
            out += escapeOf(c);
            run = ++i;
        }
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

void Json::appendNumber(std::string& out, int64_t value)
{
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void Json::appendNumber(std::string& out, double value)
{
    // The serialiser's own shortest form ("1.5", "100.0", "1e+300"), and null when not finite.
    out += nlohmann::json(value).dump();
}

const nlohmann::json* Json::member(const nlohmann::json& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    if (it == object.end())
        return nullptr;
    return &*it;
}

bool Json::has(const nlohmann::json& object, std::string_view key)
{
    return member(object, key) != nullptr;
}

std::string Json::numberText(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    // Whole values that a double holds exactly print as integers (3e10 is "30000000000").
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0)
        return std::to_string(static_cast<int64_t>(value));
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<std::string> Json::textOf(const nlohmann::json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_unsigned())
        return std::to_string(value.get<uint64_t>());
    if (value.is_number_integer())
        return std::to_string(value.get<int64_t>());
    if (value.is_number_float())
        return numberText(value.get<double>());
    return std::nullopt;
}

int32_t Json::int32Of(const nlohmann::json& value)
{
    if (value.is_number())
        return numberToInt<int32_t>(value);
    if (value.is_string())
        return Text::intValue(value.get_ref<const std::string&>());
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    return 0;
}

int64_t Json::int64Of(const nlohmann::json& value)
{
    if (value.is_number())
        return numberToInt<int64_t>(value);
    if (value.is_string())
        return Text::longLongValue(value.get_ref<const std::string&>());
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    return 0;
}

double Json::doubleOf(const nlohmann::json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return Text::doubleValue(value.get_ref<const std::string&>());
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    return 0.0;
}

bool Json::boolOf(const nlohmann::json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_unsigned())
        return value.get<uint64_t>() != 0;
    if (value.is_number_integer())
        return value.get<int64_t>() != 0;
    if (value.is_number_float())
        return value.get<double>() != 0.0;
    if (value.is_string())
        return Text::boolValue(value.get_ref<const std::string&>());
    return false;
}

std::optional<std::string> Json::text(const nlohmann::json& object, std::string_view key)
{
    auto* value = member(object, key);
    return value ? textOf(*value) : std::nullopt;
}

std::string Json::textOr(const nlohmann::json& object, std::string_view key, std::string_view fallback)
{
    auto value = text(object, key);
    return value ? std::move(*value) : std::string(fallback);
}

int32_t Json::int32(const nlohmann::json& object, std::string_view key)
{
    auto* value = member(object, key);
    return value ? int32Of(*value) : 0;
}

int64_t Json::int64(const nlohmann::json& object, std::string_view key)
{
    auto* value = member(object, key);
    return value ? int64Of(*value) : 0;
}

double Json::doubleValue(const nlohmann::json& object, std::string_view key)
{
    auto* value = member(object, key);
    return value ? doubleOf(*value) : 0.0;
}

bool Json::boolValue(const nlohmann::json& object, std::string_view key)
{
    auto* value = member(object, key);
    return value ? boolOf(*value) : false;
}

const nlohmann::json* Json::object(const nlohmann::json& object, std::string_view key)
{
    auto* value = member(object, key);
    return value && value->is_object() ? value : nullptr;
}

const nlohmann::json* Json::array(const nlohmann::json& object, std::string_view key)
{
    auto* value = member(object, key);
    return value && value->is_array() ? value : nullptr;
}

}
