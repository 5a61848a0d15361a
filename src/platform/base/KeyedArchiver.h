#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Coding.h"
#include "platform/base/Date.h"

namespace base {

// Writes one record as a JSON object: "$class" holds the record's registered class name, and
// every other member is a field written by the record's encodeWithCoder. Dates are written as
// {"$date": seconds}, nested records as objects with their own "$class", lists as arrays.
class KeyedArchiver {
public:
    void encode(std::string_view key, std::string_view value);
    // Without it a string literal would pick the bool overload.
    void encode(std::string_view key, const char* value) { encode(key, std::string_view(value ? value : "")); }
    template<std::integral T>
        requires(!std::same_as<T, bool>)
    void encode(std::string_view key, T value)
    {
        encodeInteger(key, static_cast<int64_t>(value));
    }
    void encode(std::string_view key, bool value);
    void encode(std::string_view key, double value);
    void encode(std::string_view key, Date value);
    // No date writes nothing, so that it decodes as no date.
    void encode(std::string_view key, const std::optional<Date>& value);

    // A nested record; a null pointer is written as null.
    template<std::derived_from<Coding> T>
    void encode(std::string_view key, const std::shared_ptr<T>& object)
    {
        set(key, record(object.get()));
    }
    template<std::derived_from<Coding> T>
    void encode(std::string_view key, const std::vector<std::shared_ptr<T>>& list)
    {
        set(key, recordList(list));
    }

    const nlohmann::json& json() const { return m_json; }

    // The archive form of one record (null for a null pointer or an unregistered class).
    static nlohmann::json record(const Coding* object);
    template<std::derived_from<Coding> T>
    static nlohmann::json recordList(const std::vector<std::shared_ptr<T>>& list)
    {
        auto array = nlohmann::json::array();
        for (auto& element : list)
            array.push_back(record(element.get()));
        return array;
    }

private:
    void encodeInteger(std::string_view key, int64_t value);
    void set(std::string_view key, nlohmann::json value);

    nlohmann::json m_json = nlohmann::json::object();
};

}
