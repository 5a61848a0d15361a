#pragma once

#include "Model/DB/DataBaseOperations.h"
#include "platform/base/BackgroundQueue.h"

namespace testsupport {

// What tests reach of the database facade's inside: its background work, to wait for it.
class DataBaseOperationsTestApi {
public:
    explicit DataBaseOperationsTestApi(DataBaseOperations& database)
        : m_database(database)
    {
    }

    // Returns once the work queued on the facade's background queue has run.
    void finishBackgroundWork()
    {
        if (m_database.m_upkeep)
            m_database.m_upkeep->waitUntilIdle();
    }

private:
    DataBaseOperations& m_database;
};

}
