#include "platform/base/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/base/Json.h"
#include "platform/base/Paths.h"
#include "platform/base/Text.h"

namespace base {

namespace {

std::mutex& renameMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<int(const char*, const char*)>& renameOverride()
{
    static std::function<int(const char*, const char*)> rename;
    return rename;
}

int renameFile(const char* from, const char* to)
{
    std::function<int(const char*, const char*)> rename;
    {
        std::lock_guard lock(renameMutex());
        rename = renameOverride();
    }
    return rename ? rename(from, to) : std::rename(from, to);
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Writes `bytes` to a temporary file beside `file` and renames it over `file`. On any failure the
// temporary file is removed and `file` is left untouched.
bool replaceFileAtomically(const std::filesystem::path& file, const std::string& bytes)
{
    std::error_code error;
    auto folder = file.parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    if (error)
        return false;

    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = renameFile(temporary.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return true;
}

}

UserDefaults::UserDefaults(std::filesystem::path file)
    : m_file(std::move(file))
{
    readFileLocked();
}

UserDefaults& UserDefaults::standard()
{
    static std::mutex mutex;
    static std::filesystem::path openedHome;
    static UserDefaults* store = nullptr;

    std::lock_guard lock(mutex);
    auto home = Paths::home();
    auto file = Paths::library() / "Preferences" / "defaults.json";
    if (!store) {
        // Never destroyed, so that it outlives every caller during exit.
        store = new UserDefaults(file);
        openedHome = home;
    } else if (home != openedHome) {
        openedHome = home;
        std::lock_guard storeLock(store->m_mutex);
        store->m_file = file;
        store->m_registered.clear();
        store->readFileLocked();
    }
    return *store;
}

void UserDefaults::readFileLocked()
{
    m_values.clear();
    std::ifstream in(m_file, std::ios::binary);
    if (!in)
        return;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto json = Json::parseObject(bytes);
    if (!json)
        return;
    for (auto it = json->begin(); it != json->end(); ++it) {
        auto value = Value::fromJson(it.value());
        if (!value.isNull())
            m_values.emplace(it.key(), std::move(value));
    }
}

Value UserDefaults::lookupLocked(std::string_view key) const
{
    std::string name(key);
    if (auto it = m_values.find(name); it != m_values.end())
        return it->second;
    if (auto it = m_registered.find(name); it != m_registered.end())
        return it->second;
    return Value();
}

Value UserDefaults::object(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    return lookupLocked(key);
}

std::string UserDefaults::string(std::string_view key) const
{
    auto value = object(key);
    if (auto* text = value.asString())
        return *text;
    if (auto* number = value.asInteger())
        return std::to_string(*number);
    if (auto* number = value.asDouble())
        return Json::numberText(*number);
    if (auto* flag = value.asBool())
        return *flag ? "1" : "0";
    return "";
}

int64_t UserDefaults::integer(std::string_view key) const
{
    auto value = object(key);
    if (auto* number = value.asInteger())
        return *number;
    if (auto* number = value.asDouble())
        return Json::int64Of(nlohmann::json(*number));
    if (auto* text = value.asString())
        return Text::longLongValue(*text);
    if (auto* flag = value.asBool())
        return *flag ? 1 : 0;
    return 0;
}

double UserDefaults::doubleValue(std::string_view key) const
{
    auto value = object(key);
    if (auto* number = value.asDouble())
        return *number;
    if (auto* number = value.asInteger())
        return static_cast<double>(*number);
    if (auto* text = value.asString())
        return Text::doubleValue(*text);
    if (auto* flag = value.asBool())
        return *flag ? 1.0 : 0.0;
    return 0.0;
}

bool UserDefaults::boolValue(std::string_view key) const
{
    auto value = object(key);
    if (auto* flag = value.asBool())
        return *flag;
    if (auto* number = value.asInteger())
        return *number != 0;
    if (auto* number = value.asDouble())
        return *number != 0.0;
    if (auto* text = value.asString())
        return Text::boolValue(*text);
    return false;
}

std::optional<Date> UserDefaults::date(std::string_view key) const
{
    auto value = object(key);
    if (auto* date = value.asDate())
        return *date;
    return std::nullopt;
}

Value::Data UserDefaults::data(std::string_view key) const
{
    auto value = object(key);
    if (auto* data = value.asData())
        return *data;
    return {};
}

Value::Array UserDefaults::array(std::string_view key) const
{
    auto value = object(key);
    if (auto* array = value.asArray())
        return *array;
    return {};
}

Value::Dictionary UserDefaults::dictionary(std::string_view key) const
{
    auto value = object(key);
    if (auto* dictionary = value.asDictionary())
        return *dictionary;
    return {};
}

void UserDefaults::set(std::string_view key, Value value)
{
    std::lock_guard lock(m_mutex);
    if (value.isNull()) {
        m_values.erase(std::string(key));
        return;
    }
    m_values.insert_or_assign(std::string(key), std::move(value));
}

void UserDefaults::remove(std::string_view key)
{
    std::lock_guard lock(m_mutex);
    m_values.erase(std::string(key));
}

void UserDefaults::registerDefaults(Value::Dictionary defaults)
{
    std::lock_guard lock(m_mutex);
    for (auto& [key, value] : defaults)
        m_registered.insert_or_assign(key, std::move(value));
}

bool UserDefaults::synchronize()
{
    // The lock is held while writing so that two synchronizes cannot rename out of order.
    std::lock_guard lock(m_mutex);
    auto json = nlohmann::json::object();
    for (auto& [key, value] : m_values)
        json[key] = value.toJson();
    return replaceFileAtomically(m_file, Json::dump(json));
}

void UserDefaults::reload()
{
    std::lock_guard lock(m_mutex);
    readFileLocked();
}

std::filesystem::path UserDefaults::file() const
{
    std::lock_guard lock(m_mutex);
    return m_file;
}

void UserDefaults::setRenameForTesting(std::function<int(const char* from, const char* to)> rename)
{
    std::lock_guard lock(renameMutex());
    renameOverride() = std::move(rename);
}

}
