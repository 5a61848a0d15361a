#pragma once

#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

// The current row of a query while it steps, read by column name (names compare without regard
// to ASCII letter case, as SQLite's own names do). Valid only inside the row callback of
// SqlDatabase::executeQuery.
class SqlRow {
public:
    explicit SqlRow(sqlite3_stmt* statement)
        : m_statement(statement)
    {
    }

    // The stored text (an integer cell as its decimal text); nothing when the cell is SQL NULL
    // or the row has no such column.
    std::optional<std::string> stringForColumn(std::string_view name) const;
    // The stored number (a text cell by its leading digits); 0 when the cell is SQL NULL or the
    // row has no such column.
    long long intForColumn(std::string_view name) const;
    // The index of the column, or -1.
    int columnIndex(std::string_view name) const;

private:
    sqlite3_stmt* m_statement;
};
