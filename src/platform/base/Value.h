#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Date.h"

namespace base {

// A typed value of the user-defaults store and of notification user info.
//
// Construction picks the kind from the C++ type: every integer type makes an integer (never a
// bool), `const char*` makes a string, and pointers of other types do not convert at all (they
// would otherwise silently become bools).
class Value {
public:
    enum class Kind { Null, Bool, Integer, Double, String, Date, Data, Array, Dictionary };

    using Data = std::vector<uint8_t>;
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value>;

    Value() = default;
    Value(std::nullptr_t) { }
    Value(bool value)
        : m_storage(value)
    {
    }
    template<std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T value)
        : m_storage(static_cast<int64_t>(value))
    {
    }
    template<std::floating_point T>
    Value(T value)
        : m_storage(static_cast<double>(value))
    {
    }
    Value(std::string value)
        : m_storage(std::move(value))
    {
    }
    Value(std::string_view value)
        : m_storage(std::string(value))
    {
    }
    Value(const char* value)
        : m_storage(std::string(value ? value : ""))
    {
    }
    template<typename T>
    Value(const T*) = delete;
    Value(base::Date value)
        : m_storage(value)
    {
    }
    Value(Data value)
        : m_storage(std::move(value))
    {
    }
    Value(Array value)
        : m_storage(std::move(value))
    {
    }
    Value(Dictionary value)
        : m_storage(std::move(value))
    {
    }

    Kind kind() const { return static_cast<Kind>(m_storage.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Each accessor returns nullptr unless the value is of exactly that kind.
    const bool* asBool() const { return std::get_if<bool>(&m_storage); }
    const int64_t* asInteger() const { return std::get_if<int64_t>(&m_storage); }
    const double* asDouble() const { return std::get_if<double>(&m_storage); }
    const std::string* asString() const { return std::get_if<std::string>(&m_storage); }
    const base::Date* asDate() const { return std::get_if<base::Date>(&m_storage); }
    const Data* asData() const { return std::get_if<Data>(&m_storage); }
    const Array* asArray() const { return std::get_if<Array>(&m_storage); }
    const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&m_storage); }

    bool operator==(const Value&) const = default;

    // Storage form. Dates become {"$date": seconds} and data {"$data": "<base64>"}; dictionary
    // keys that start with "$" gain one more "$", so a dictionary never reads back as a date or
    // data. A double that is not finite is stored as null, as JSON has no such number.
    nlohmann::json toJson() const;
    // The storage form as compact text, byte for byte what Json::dump(toJson()) gives, appended
    // to `out` without building the JSON value: the settings file is written this way.
    void appendJson(std::string& out) const;
    // Any JSON gives some value; an integer beyond the int64 range becomes a double.
    static Value fromJson(const nlohmann::json& json);
    // True when the storage form nests arrays and objects at most `depth` deep: 0 for a plain
    // value, 1 for a date, data or flat array, 2 for an array holding a date... It looks no
    // deeper than `depth`, so a value of any depth is measured safely.
    bool nestsAtMost(int depth) const;

private:
    // The order of the alternatives is the order of Kind.
    std::variant<std::monostate, bool, int64_t, double, std::string, base::Date, Data, Array, Dictionary> m_storage;
};

}
