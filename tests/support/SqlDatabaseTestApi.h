#pragma once

#include "Model/DB/SqlDatabase.h"

#include <cstddef>

namespace testsupport {

// What tests read of a connection's inside: how many prepared statements it keeps for reuse.
class SqlDatabaseTestApi {
public:
    explicit SqlDatabaseTestApi(const SqlDatabase& database)
        : m_database(database)
    {
    }

    size_t cachedStatementCount() const { return m_database.m_cache.size(); }

private:
    const SqlDatabase& m_database;
};

}
