#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// One value bound to a "?" placeholder of a statement: null, an integer or a text. Built
// implicitly from texts, integers, nullptr and optional texts (an empty optional is null), so
// callers write `db.executeUpdate(sql, { title, 3, nullptr })`.
class SqlValue {
public:
    SqlValue() = default;
    SqlValue(std::nullptr_t) { }
    // A null pointer binds null.
    SqlValue(const char* text)
    {
        if (text)
            m_value = std::string(text);
    }
    SqlValue(std::string text)
        : m_value(std::move(text))
    {
    }
    SqlValue(std::string_view text)
        : m_value(std::string(text))
    {
    }
    SqlValue(const std::optional<std::string>& text)
    {
        if (text)
            m_value = *text;
    }
    template<std::integral T>
    SqlValue(T number)
        : m_value(static_cast<long long>(number))
    {
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isInteger() const { return std::holds_alternative<long long>(m_value); }
    bool isText() const { return std::holds_alternative<std::string>(m_value); }
    // Meaningful only for the matching kind.
    long long integer() const { return isInteger() ? std::get<long long>(m_value) : 0; }
    const std::string& text() const;

private:
    std::variant<std::monostate, long long, std::string> m_value;
};

inline const std::string& SqlValue::text() const
{
    static const std::string empty;
    return isText() ? std::get<std::string>(m_value) : empty;
}
