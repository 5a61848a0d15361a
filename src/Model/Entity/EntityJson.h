#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Json.h"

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

    // One record per element that is an object, made by `make`; other elements are skipped.
    template<typename Make>
    static auto records(const nlohmann::json* array, Make make)
    {
        using Record = typename decltype(make(std::declval<const nlohmann::json&>()))::element_type;
        std::vector<std::shared_ptr<Record>> list;
        if (!array || !array->is_array())
            return list;
        for (auto& element : *array) {
            if (element.is_object())
                list.push_back(make(element));
        }
        return list;
    }
};
