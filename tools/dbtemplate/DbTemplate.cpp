// Builds a SQLite database file from an SQL script: dbtemplate <script.sql> <output.sqlite>.
// The build uses it to make the template database from resources/db/RANTO.sql. The output is
// written to a temporary file next to it and renamed into place, so a failed run never leaves
// a half-built template behind.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool readScript(const fs::path& path, std::string& script)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    script = text.str();
    return !in.bad();
}

bool runScript(const fs::path& output, const std::string& script)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(output.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "dbtemplate: cannot create %s: %s\n", output.c_str(), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    char* error = nullptr;
    rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK)
        std::fprintf(stderr, "dbtemplate: %s\n", error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    return sqlite3_close(db) == SQLITE_OK && rc == SQLITE_OK;
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dbtemplate <script.sql> <output.sqlite>\n");
        return 2;
    }
    const fs::path scriptPath = argv[1];
    const fs::path output = argv[2];
    std::string script;
    if (!readScript(scriptPath, script)) {
        std::fprintf(stderr, "dbtemplate: cannot read %s\n", scriptPath.c_str());
        return 1;
    }

    std::error_code error;
    if (output.has_parent_path())
        fs::create_directories(output.parent_path(), error);
    fs::path temporary = output;
    temporary += ".tmp";
    fs::remove(temporary, error);
    if (!runScript(temporary, script)) {
        fs::remove(temporary, error);
        return 1;
    }
    fs::rename(temporary, output, error);
    if (error) {
        std::fprintf(stderr, "dbtemplate: cannot write %s: %s\n", output.c_str(), error.message().c_str());
        fs::remove(temporary, error);
        return 1;
    }
    return 0;
}
