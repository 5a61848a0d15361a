#include "platform/base/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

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

// True when arrays and objects nest at most `limit` deep. Brackets inside strings do not count;
// the text need not be valid JSON (the parser judges that).
bool nestsAtMost(std::string_view bytes, int limit)
{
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
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}

std::optional<nlohmann::json> Json::parse(std::string_view bytes)
{
    if (!nestsAtMost(bytes, maxDepth))
        return std::nullopt;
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
