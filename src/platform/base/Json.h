#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace base {

// Reading helpers on nlohmann::json, shared by every parser so that each coercion is written once.
// Nothing here throws. The field readers accept any json for `object`: when it is not an object,
// or lacks the key, the field reads as absent (nullopt, nullptr, 0, false, "").
class Json {
public:
    // Deepest nesting of arrays and objects that parse accepts. Copying or writing a value walks
    // it recursively, so a deeper reply would overflow the stack; such a reply counts as broken.
    static constexpr int maxDepth = 512;

    // nullopt for anything that is not one complete JSON value (including an empty body), and
    // for a value nested deeper than maxDepth.
    static std::optional<nlohmann::json> parse(std::string_view bytes);
    // Like parse, but nullopt unless the top level is an object.
    static std::optional<nlohmann::json> parseObject(std::string_view bytes);

    // Serialises compactly; text that is not valid UTF-8 is replaced rather than throwing.
    static std::string dump(const nlohmann::json& value);
    // Appends `text` as a quoted JSON string, byte for byte as dump writes a string, without
    // building a JSON value first. Valid UTF-8 is copied as it is.
    static void appendString(std::string& out, std::string_view text);
    // Appends a number byte for byte as dump writes it ("null" when not finite).
    static void appendNumber(std::string& out, int64_t value);
    static void appendNumber(std::string& out, double value);

    static bool has(const nlohmann::json& object, std::string_view key);

    // A string as is; a number as its decimal text ("12", "1.5", "-3"); anything else is absent.
    static std::optional<std::string> text(const nlohmann::json& object, std::string_view key);
    static std::string textOr(const nlohmann::json& object, std::string_view key, std::string_view fallback = "");

    // A number truncated toward zero and clamped to the type; a string by its leading digits
    // ("12abc" is 12, "abc" is 0); a bool 0 or 1; anything else 0.
    static int32_t int32(const nlohmann::json& object, std::string_view key);
    static int64_t int64(const nlohmann::json& object, std::string_view key);
    // A number; a numeric string by its leading number; a bool 0 or 1; anything else 0.
    static double doubleValue(const nlohmann::json& object, std::string_view key);
    // A bool; a number when non-zero; a string as the platform reads it ("YES", "true", "1"...).
    static bool boolValue(const nlohmann::json& object, std::string_view key);

    // The member when it is of the kind named (an object; an array), else nullptr.
    static const nlohmann::json* object(const nlohmann::json& object, std::string_view key);
    static const nlohmann::json* array(const nlohmann::json& object, std::string_view key);

    // The member itself, of any kind; nullptr when `object` is not an object or lacks the key.
    static const nlohmann::json* member(const nlohmann::json& object, std::string_view key);

    // Value-level coercions used by the field readers, for callers that already hold the value.
    static std::optional<std::string> textOf(const nlohmann::json& value);
    static int32_t int32Of(const nlohmann::json& value);
    static int64_t int64Of(const nlohmann::json& value);
    static double doubleOf(const nlohmann::json& value);
    static bool boolOf(const nlohmann::json& value);

    // Decimal text of a number as the platform prints it: no fraction for whole values, else the
    // shortest text that reads back as the same double.
    static std::string numberText(double value);
};

}
