#pragma once

#include "Model/DB/SqlValue.h"

#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement, owned: moving hands it over, the destructor finalises it. An empty
// statement (default-made, moved from, or a failed prepare) is false and every call on it fails.
class SqlStatement {
public:
    enum class Step { Row, Done, Error };

    SqlStatement() = default;
    // Compiles the first statement of sql; empty when it does not compile.
    static SqlStatement prepare(sqlite3* db, std::string_view sql);

    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    explicit operator bool() const { return m_statement != nullptr; }
    sqlite3_stmt* handle() const { return m_statement; }

    // Rewinds the statement and binds values to its placeholders in order. Fails, binding
    // nothing, when the number of values differs from the number of placeholders.
    [[nodiscard]] bool bind(const std::vector<SqlValue>& values);
    [[nodiscard]] Step step();
    // Rewinds the statement and clears its bindings, so a kept statement holds no values and
    // no read lock between uses.
    void reset();

private:
    explicit SqlStatement(sqlite3_stmt* statement)
        : m_statement(statement)
    {
    }

    sqlite3_stmt* m_statement { nullptr };
};
