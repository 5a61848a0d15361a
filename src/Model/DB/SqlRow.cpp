/*
 * Reads the cells of a statement's current row by column name. Both readers find their column
 * through the same scan from the left, so the first of two columns with equal names wins.
 */
#include "Model/DB/SqlRow.h"

#include <sqlite3.h>

namespace {

bool equalsIgnoringCase(std::string_view a, const char* b)
{
    if (!b)
        return false;
    std::string_view other(b);
    if (a.size() != other.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(other[i]))
            return false;
    }
    return true;
}

}

int SqlRow::columnIndex(std::string_view name) const
{
    const int count = sqlite3_column_count(m_statement);
    for (int i = 0; i < count; ++i) {
        if (equalsIgnoringCase(name, sqlite3_column_name(m_statement, i)))
            return i;
    }
    return -1;
}

std::optional<std::string> SqlRow::stringForColumn(std::string_view name) const
{
    const int index = columnIndex(name);
    // The type is asked before the text is fetched, since fetching may convert the cell and leave
    // its type undefined.
    if (index < 0 || sqlite3_column_type(m_statement, index) == SQLITE_NULL)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    // Counted after the text call, so it is the length of the converted text: integer 42 gives 2.
    const int bytes = sqlite3_column_bytes(m_statement, index);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

long long SqlRow::intForColumn(std::string_view name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        return 0;
    return sqlite3_column_int64(m_statement, index); // SQL NULL reads as 0
}
