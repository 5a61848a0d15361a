#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Json.h"
#include "platform/base/Text.h"

// List readers shared by the records' JSON fillers, so that every list skips bad elements the
// same way. A value that is not an array gives an empty list.
class EntityJson {
public:
    // The elements that have a text (strings, and numbers as their decimal text); others are skipped.
    static std::vector<std::string> texts(const nlohmann::json* array)
    {
        std::vector<std::string> list;
        if (!array || !array->is_array())
            return list;
        for (auto& element : *array) {
            if (auto text = base::Json::textOf(element))
                list.push_back(std::move(*text));
        }
        return list;
    }

    // A text an entry cannot do without (an id, a name): the value under `key` when it is a JSON
    // string of 1 to `maxUnits` UTF-16 units without control characters (NUL among them; tab and
    // line breaks are allowed). A number, a longer text or any other value gives nothing.
    static std::optional<std::string> requiredText(const nlohmann::json& item, std::string_view key, size_t maxUnits)
    {
        const nlohmann::json* value = base::Json::member(item, key);
        if (!value || !value->is_string())
            return std::nullopt;
        const auto& text = value->get_ref<const std::string&>();
        // A unit takes at least one byte: a text of more bytes than four units' worth is too long
        // without counting it.
        if (text.empty() || text.size() > 4 * maxUnits || base::Text::length(text) > maxUnits)
            return std::nullopt;
        const bool control = std::ranges::any_of(text, [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f;
        });
        if (control)
            return std::nullopt;
        return text;
    }

    // One record per element that is an object, made by `make`; other elements are skipped. At
    // most `limit` records: the first ones are kept and the rest are not read.
    template<typename Make>
    static auto records(const nlohmann::json* array, Make make, size_t limit = SIZE_MAX)
    {
        using Record = typename decltype(make(std::declval<const nlohmann::json&>()))::element_type;
        std::vector<std::shared_ptr<Record>> list;
        if (!array || !array->is_array())
            return list;
        for (auto& element : *array) {
            if (list.size() >= limit)
                break;
            if (element.is_object())
                list.push_back(make(element));
        }
        return list;
    }
};
