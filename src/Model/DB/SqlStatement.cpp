/*
 * Keeps one SQLite statement handle through its whole life, from compiling to finalising. A run is
 * bind, then step until it answers something other than Row, then reset; SqlDatabase follows this
 * order and keeps the rewound statement for the next run.
 */
#include "Model/DB/SqlStatement.h"

#include <sqlite3.h>

#include <utility>

SqlStatement SqlStatement::prepare(sqlite3* db, std::string_view sql)
{
    if (!db)
        return {};
    sqlite3_stmt* statement = nullptr;
    // The length is passed, so the text needs no closing zero. Anything after the first statement
    // is ignored: "select 1; select 2" compiles only "select 1".
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return {};
    }
    // Blank text compiles to no statement at all.
    return SqlStatement(statement);
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_statement);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
{
}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept
{
    // Moving onto itself would otherwise finalise the handle and then keep the dead pointer.
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

bool SqlStatement::bind(const std::vector<SqlValue>& values)
{
    if (!m_statement)
        return false;
    // SQLite refuses to bind to a statement that is still mid-run.
    reset();
    if (static_cast<int>(values.size()) != sqlite3_bind_parameter_count(m_statement))
        return false;
    for (size_t i = 0; i < values.size(); ++i) {
        const SqlValue& value = values[i];
        const int position = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        if (value.isInteger())
            rc = sqlite3_bind_int64(m_statement, position, value.integer());
        else if (value.isText())
            rc = sqlite3_bind_text64(m_statement, position, value.text().data(), value.text().size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else
            rc = sqlite3_bind_null(m_statement, position);
        if (rc != SQLITE_OK) {
            reset();
            return false;
        }
    }
    return true;
}

SqlStatement::Step SqlStatement::step()
{
    if (!m_statement)
        return Step::Error;
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Error;
    }
}

void SqlStatement::reset()
{
    if (!m_statement)
        return;
    // The result is dropped because it only repeats the last step's error.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}
