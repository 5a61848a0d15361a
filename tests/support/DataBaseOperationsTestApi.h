#pragma once

#include "Model/DB/DataBaseOperations.h"
#include "platform/base/BackgroundQueue.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace testsupport {

// What tests reach of the database facade's inside: its upkeep's worker, to wait for it or hold it.
class DataBaseOperationsTestApi {
public:
    explicit DataBaseOperationsTestApi(DataBaseOperations& database)
        : m_database(database)
    {
    }

    // Returns once the work queued on the facade's background queue has run.
    void finishBackgroundWork()
    {
        if (m_database.m_upkeep.m_worker)
            m_database.m_upkeep.m_worker->waitUntilIdle();
    }

    // Looks at the file as after a damage report, and mends or moves it aside, on this thread.
    void mendDamagedFile() { m_database.m_upkeep.mendDamagedFile(); }

    // Runs after each step of a drop of printed-paper days, on the thread that drops.
    void afterEachDropStep(std::function<void()> step) { m_database.m_afterDropStep = std::move(step); }

    // The free room a rewrite finds beside the file, in place of the file system's.
    void roomBeside(uintmax_t bytes)
    {
        m_database.m_upkeep.m_roomBeside = [bytes](const std::filesystem::path&) { return std::optional<uintmax_t>(bytes); };
    }

    // Runs in a rewrite's swap, just before the copy takes the file's place.
    void beforeSwap(std::function<void(const std::filesystem::path& copy)> look)
    {
        m_database.m_upkeep.m_beforeSwap = std::move(look);
    }

    // Holds the facade's worker until the returned function is called: what is asked of it waits.
    std::function<void()> holdWorker()
    {
        auto released = std::make_shared<std::promise<void>>();
        std::shared_future<void> release = released->get_future().share();
        m_database.m_upkeep.post([release] { release.wait(); });
        return [released] { released->set_value(); };
    }

private:
    DataBaseOperations& m_database;
};

}
