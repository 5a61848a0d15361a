#pragma once

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "platform/base/UserDefaults.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Fixture of the table tests: a fresh home with the database opened from nothing (every table
// made by the facade), nobody logged in.
class DatabaseTablesTest : public ::testing::Test {
protected:
    void SetUp() override { DataBaseOperations::resetForTesting(); }
    void TearDown() override { DataBaseOperations::resetForTesting(); }

    static DataBaseOperations& db() { return DataBaseOperations::shareInst(); }

    // Closes the database and opens it again, as a new launch would.
    static DataBaseOperations& restart()
    {
        DataBaseOperations::resetForTesting();
        return db();
    }

    static void logIn(int32_t uid)
    {
        auto user = std::make_shared<LoginUnit>();
        user->uid = uid;
        ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
    }

    static void logOut() { base::UserDefaults::standard().remove(LoginHttp::kStoredUsersKey); }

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
        db().inDatabase([&](SqlDatabase& database) { ok = database.executeUpdate(sql, values); });
        return ok;
    }

    static long long rowCount(const std::string& table)
    {
        long long count = -1;
        db().inDatabase([&](SqlDatabase& database) {
            database.executeQuery("select count(*) as n from " + table, {},
                [&](const SqlRow& row) { count = row.intForColumn("n"); });
        });
        return count;
    }

    // The values of one column, in row order ("<null>" for a cell without a value).
    static std::vector<std::string> column(const std::string& table, const std::string& name)
    {
        std::vector<std::string> values;
        db().inDatabase([&](SqlDatabase& database) {
            database.executeQuery("select " + name + " from " + table + " order by rowid", {},
                [&](const SqlRow& row) { values.push_back(row.stringForColumn(name).value_or("<null>")); });
        });
        return values;
    }

    testsupport::TempHome m_home;
};
