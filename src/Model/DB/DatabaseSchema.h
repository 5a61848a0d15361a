#pragma once

#include <span>
#include <string_view>

class SqlDatabase;

// The fifteen tables of "RANTO.sqlite" and their indexes, as the template (resources/db/RANTO.sql)
// holds them; keep the two in step.
class DatabaseSchema {
public:
    struct Table {
        std::string_view name;
        std::string_view create;
    };
    struct Index {
        std::string_view table;
        std::string_view name;
        std::string_view create;
    };

    static std::span<const Table> tables();
    static std::span<const Index> indexes();
    // The table of that name; callers name tables of the list.
    static const Table& table(std::string_view name);

    static bool indexExists(SqlDatabase& db, std::string_view name);
    // The indexes the file's tables lack, made; false when one could not be.
    static bool createMissingIndexes(SqlDatabase& db);
    // Inside a transaction: every table the file lacks, made (a Version table made here gets the
    // template's one row), with the indexes of the tables made. What could be made is kept even
    // when a table could not. `complete` is whether every table is there afterwards;
    // `indexesLater` whether a table that was there (and may be large) lacks an index, which is
    // then made off the caller's thread, building it over a year of stored days takes seconds.
    struct Made {
        bool complete { true };
        bool indexesLater { false };
    };
    static Made createMissing(SqlDatabase& db, std::string_view version);
};
