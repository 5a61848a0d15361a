#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Coding.h"
#include "platform/base/Date.h"

namespace base {

// Reads the fields of one archived record (see KeyedArchiver). A missing key or a value of
// another kind gives the field's default: "", 0, false, no date, nullptr, an empty list.
// Numbers and bools read as one another (an integer 5 decodes as true); strings never read as
// numbers.
class KeyedUnarchiver {
public:
    // Keeps a reference to `record`, which must outlive the unarchiver.
    explicit KeyedUnarchiver(const nlohmann::json& record)
        : m_record(record)
    {
    }

    std::string decodeString(std::string_view key) const;
    // Truncated toward zero and clamped to the type.
    int32_t decodeInt32(std::string_view key) const;
    int64_t decodeInt64(std::string_view key) const;
    double decodeDouble(std::string_view key) const;
    bool decodeBool(std::string_view key) const;
    std::optional<Date> decodeDate(std::string_view key) const;

    // nullptr when the value is not a record of class T (or of a class derived from it).
    template<typename T>
    std::shared_ptr<T> decodeObject(std::string_view key) const
    {
        return std::dynamic_pointer_cast<T>(decodeCoding(key));
    }
    // The elements that are records of class T, in order; others are skipped.
    template<typename T>
    std::vector<std::shared_ptr<T>> decodeList(std::string_view key) const
    {
        return recordList<T>(member(key));
    }

    // Rebuilds a record from its archive form: nullptr unless it is an object whose "$class" is
    // a registered class.
    static std::shared_ptr<Coding> record(const nlohmann::json& json);
    template<typename T>
    static std::vector<std::shared_ptr<T>> recordList(const nlohmann::json& json)
    {
        std::vector<std::shared_ptr<T>> list;
        if (!json.is_array())
            return list;
        for (auto& element : json) {
            if (auto object = std::dynamic_pointer_cast<T>(record(element)))
                list.push_back(std::move(object));
        }
        return list;
    }

private:
    // The value under key, or a null json when there is none.
    const nlohmann::json& member(std::string_view key) const;
    std::shared_ptr<Coding> decodeCoding(std::string_view key) const;

    const nlohmann::json& m_record;
};

}
