// Builds a SQLite database file from an SQL script:
//
//     dbtemplate <script.sql> <output.sqlite> [name=value ...]
//
// Configuring the project uses it to make the template databases from resources/db/*.sql. Each
// name=value binds the named parameter ":name" wherever a statement of the script uses it
// (configuring passes the program's version for the Version row); values never become part of
// the SQL text.
//
// The statements run one by one. The first that fails stops the run with a message that names
// the script, the line of the statement and SQLite's reason, and no output is left behind (not
// even one from an earlier run), so a broken script stops the configuration and nothing stale
// is used.
// A value given on the command line that no statement uses is an error as well.

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct Script {
    fs::path path;
    std::string text;

    int lineAt(size_t offset) const
    {
        offset = std::min(offset, text.size());
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    }

    // The offset of the first character at or after offset that is neither blank nor inside a
    // comment: where the next statement begins.
    size_t statementStart(size_t offset) const
    {
        while (offset < text.size()) {
            if (std::isspace(static_cast<unsigned char>(text[offset]))) {
                ++offset;
            } else if (text.compare(offset, 2, "--") == 0) {
                const size_t end = text.find('\n', offset);
                offset = end == std::string::npos ? text.size() : end + 1;
            } else if (text.compare(offset, 2, "/*") == 0) {
                const size_t end = text.find("*/", offset + 2);
                offset = end == std::string::npos ? text.size() : end + 2;
            } else {
                break;
            }
        }
        return offset;
    }

    // The whole line that holds offset.
    std::string lineText(size_t offset) const
    {
        offset = std::min(offset, text.size());
        const size_t begin = text.rfind('\n', offset == 0 ? 0 : offset - 1);
        const size_t from = begin == std::string::npos || offset == 0 ? 0 : begin + 1;
        const size_t end = text.find('\n', from);
        return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    }
};

// "<script>:<line>: error: <message>", then the statement (or the line) it concerns.
void report(const Script& script, size_t offset, const std::string& message, const std::string& shown)
{
    std::fprintf(stderr, "%s:%d: error: %s\n", script.path.c_str(), script.lineAt(offset), message.c_str());
    if (!shown.empty())
        std::fprintf(stderr, "    %s\n", shown.c_str());
}

bool readScript(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return !in.bad() && text.find('\0') == std::string::npos;
}

bool bindParameters(sqlite3_stmt* statement, const std::map<std::string, std::string>& values,
    std::set<std::string>& used, std::string& error)
{
    const int count = sqlite3_bind_parameter_count(statement);
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(statement, i);
        if (!name || name[0] != ':') {
            error = "only named parameters (:name) can be given values";
            return false;
        }
        const auto found = values.find(name + 1);
        if (found == values.end()) {
            error = std::string("no value for ") + name + " (pass " + (name + 1) + "=<value>)";
            return false;
        }
        used.insert(found->first);
        sqlite3_bind_text(statement, i, found->second.c_str(), static_cast<int>(found->second.size()), SQLITE_TRANSIENT);
    }
    return true;
}

bool runScript(sqlite3* db, const Script& script, const std::map<std::string, std::string>& values)
{
    std::set<std::string> used;
    size_t offset = 0;
    while ((offset = script.statementStart(offset)) < script.text.size()) {
        const char* begin = script.text.c_str() + offset;
        const char* tail = nullptr;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, begin, -1, &statement, &tail) != SQLITE_OK) {
#if SQLITE_VERSION_NUMBER >= 3038000
            const int errorOffset = sqlite3_error_offset(db);
#else
            const int errorOffset = -1;
#endif
            const size_t at = errorOffset >= 0 ? offset + static_cast<size_t>(errorOffset) : offset;
            report(script, at, sqlite3_errmsg(db), script.lineText(at));
            sqlite3_finalize(statement);
            return false;
        }
        const size_t next = static_cast<size_t>(tail - script.text.c_str());
        if (!statement) { // nothing but a stray ";"
            offset = std::max(next, offset + 1);
            continue;
        }

        std::string error;
        bool ok = bindParameters(statement, values, used, error);
        if (ok) {
            int rc;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) { }
            ok = rc == SQLITE_DONE;
            if (!ok)
                error = sqlite3_errmsg(db);
        }
        if (!ok)
            report(script, offset, error, sqlite3_sql(statement));
        sqlite3_finalize(statement);
        if (!ok)
            return false;
        offset = next;
    }

    for (const auto& [name, value] : values) {
        if (!used.contains(name)) {
            report(script, 0, "no statement uses the value given for :" + name, {});
            return false;
        }
    }
    return true;
}

bool build(const fs::path& output, const Script& script, const std::map<std::string, std::string>& values)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(output.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "dbtemplate: cannot create %s: %s\n", output.c_str(), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    const bool ran = runScript(db, script, values);
    return sqlite3_close(db) == SQLITE_OK && ran;
}

}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: dbtemplate <script.sql> <output.sqlite> [name=value ...]\n");
        return 2;
    }
    Script script { argv[1], {} };
    const fs::path output = argv[2];
    std::map<std::string, std::string> values;
    for (int i = 3; i < argc; ++i) {
        const char* equals = std::strchr(argv[i], '=');
        if (!equals || equals == argv[i]) {
            std::fprintf(stderr, "dbtemplate: expected name=value, got \"%s\"\n", argv[i]);
            return 2;
        }
        values[std::string(argv[i], static_cast<size_t>(equals - argv[i]))] = equals + 1;
    }

    std::error_code error;
    fs::path temporary = output;
    temporary += ".tmp";
    fs::remove(temporary, error);
    fs::remove(output, error);

    if (!readScript(script.path, script.text)) {
        std::fprintf(stderr, "dbtemplate: cannot read %s\n", script.path.c_str());
        return 1;
    }
    if (output.has_parent_path())
        fs::create_directories(output.parent_path(), error);
    if (!build(temporary, script, values)) {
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
