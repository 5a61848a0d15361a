#pragma once

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "platform/base/UserDefaults.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Fixture of the table tests: a process on a fresh home with the database opened from nothing
// (every table made by the facade), nobody logged in.
class DatabaseTablesTest : public ::testing::Test {
protected:
    static DataBaseOperations& db() { return DataBaseOperations::shareInst(); }

    // Ends the process, its settings written as the app writes them before it goes, and starts
    // the next one on the same home; the database opens again on its first use.
    void relaunch()
    {
        ASSERT_TRUE(base::UserDefaults::standard().synchronize());
        m_process.relaunch(m_process.clock().wallTime());
    }

    // Closes the database and opens it again in a new launch.
    DataBaseOperations& restart()
    {
        relaunch();
        return db();
    }

    static void logIn(int32_t uid)
    {
        auto user = std::make_shared<LoginUnit>();
        user->uid = uid;
        ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
    }

    static void logOut() { ActiveUser::clear(); }

    // Logs in uid; 0 logs out.
    static void becomeUser(int32_t uid)
    {
        if (uid == 0)
            logOut();
        else
            logIn(uid);
    }

    // One statement straight on the database, for set-ups the operations cannot make.
    static bool exec(const std::string& sql, const std::vector<SqlValue>& values = {})
    {
        bool ok = false;
        (void)db().inDatabase([&](SqlDatabase& database) { ok = database.executeUpdate(sql, values); });
        return ok;
    }

    static long long rowCount(const std::string& table)
    {
        long long count = -1;
        (void)db().inDatabase([&](SqlDatabase& database) {
            (void)database.executeQuery("select count(*) as n from " + table, {},
                [&](const SqlRow& row) { count = row.intForColumn("n"); });
        });
        return count;
    }

    // The values of one column, in row order ("<null>" for a cell without a value).
    static std::vector<std::string> column(const std::string& table, const std::string& name)
    {
        std::vector<std::string> values;
        (void)db().inDatabase([&](SqlDatabase& database) {
            (void)database.executeQuery("select " + name + " from " + table + " order by rowid", {},
                [&](const SqlRow& row) { values.push_back(row.stringForColumn(name).value_or("<null>")); });
        });
        return values;
    }

    testsupport::TestProcess m_process;
};
