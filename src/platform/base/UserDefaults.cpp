#include "platform/base/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/base/AtomicFile.h"
#include "platform/base/Json.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/Paths.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/ValuesFile.h"

namespace base {

namespace {

namespace fs = std::filesystem;

// Keeps a damaged file aside (as the database keeps its own) and says so on stderr.
void moveAside(const fs::path& file)
{
    std::error_code error;
    const fs::path aside = AtomicFile::moveAside(file, error);
    if (error) {
        std::fprintf(stderr, "ferroval: settings: %s is unreadable and cannot be moved aside (%s); starting empty\n",
            file.string().c_str(), error.message().c_str());
        return;
    }
    std::fprintf(stderr, "ferroval: settings: moved the unreadable %s aside to %s; starting empty\n",
        file.filename().string().c_str(), aside.filename().string().c_str());
}

// The bounds of boundDataRead, for every store of the program.
struct DataReadBounds {
    std::mutex mutex;
    ValuesFile::DataBounds bounds;
};

DataReadBounds& dataReadBounds()
{
    static DataReadBounds bounds;
    return bounds;
}

}

UserDefaults::UserDefaults(std::filesystem::path file, std::shared_ptr<RunLoop> loop)
    : m_file(std::move(file))
    , m_loop(std::move(loop))
{
    readFileLocked();
}

UserDefaults& UserDefaults::standard()
{
    return ProcessContext::current().service<UserDefaults>([] {
        auto& context = ProcessContext::current();
        return std::make_shared<UserDefaults>(Paths::library() / "Preferences" / "defaults.json", context.sharedLoop());
    });
}

void UserDefaults::readFileLocked()
{
    m_values.clear();
    m_dirty = false;
    AtomicFile::removeLeftovers(m_file);
    ValuesFile::DataBounds bounds;
    {
        auto& declared = dataReadBounds();
        std::lock_guard lock(declared.mutex);
        bounds = declared.bounds;
    }
    if (ValuesFile::read(m_file, bounds, m_values) == ValuesFile::Outcome::Unreadable)
        moveAside(m_file);
}

void UserDefaults::boundDataRead(std::string key, size_t bytes)
{
    auto& declared = dataReadBounds();
    std::lock_guard lock(declared.mutex);
    declared.bounds.insert_or_assign(std::move(key), bytes);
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

bool UserDefaults::changeLocked(std::string_view key, Value value)
{
    std::string name(key);
    auto found = m_values.find(name);
    if (value.isNull()) {
        if (found == m_values.end())
            return false;
        m_values.erase(found);
    } else if (found == m_values.end()) {
        m_values.emplace(std::move(name), std::move(value));
    } else if (found->second == value) {
        return false;
    } else {
        found->second = std::move(value);
    }
    m_dirty = true;
    return true;
}

void UserDefaults::set(std::string_view key, Value value)
{
    // The file is one object holding every value, one level above them.
    if (!value.nestsAtMost(Json::maxDepth - 1))
        return;
    std::lock_guard lock(m_mutex);
    if (changeLocked(key, std::move(value)))
        scheduleWriteLocked();
}

void UserDefaults::remove(std::string_view key)
{
    std::lock_guard lock(m_mutex);
    if (changeLocked(key, Value()))
        scheduleWriteLocked();
}

bool UserDefaults::keepAside(std::string_view key, std::string_view what, std::string_view outcome)
{
    const Value value = object(key);
    std::string bytes;
    if (const auto* data = value.asData())
        bytes.assign(data->begin(), data->end());
    else
        value.appendJson(bytes);
    const fs::path copy = fs::path(file()) += "." + std::string(key);
    std::error_code error;
    fs::path aside;
    if (AtomicFile::write(copy, bytes))
        aside = AtomicFile::moveAside(copy, error);
    if (aside.empty()) {
        std::error_code ignored;
        fs::remove(copy, ignored);
        std::fprintf(stderr, "ferroval: settings: the %.*s under %.*s is unreadable and cannot be kept aside; it stays\n",
            int(what.size()), what.data(), int(key.size()), key.data());
        return false;
    }
    std::fprintf(stderr, "ferroval: settings: moved the unreadable %.*s under %.*s aside to %s; %.*s\n", int(what.size()),
        what.data(), int(key.size()), key.data(), aside.filename().string().c_str(), int(outcome.size()), outcome.data());
    remove(key);
    return true;
}

void UserDefaults::setWithNextWrite(std::string_view key, Value value)
{
    if (!value.nestsAtMost(Json::maxDepth - 1))
        return;
    std::lock_guard lock(m_mutex);
    (void)changeLocked(key, std::move(value));
}

void UserDefaults::scheduleWriteLocked()
{
    if (!m_loop || m_writePosted)
        return;
    m_writePosted = true;
    m_loop->post([weakSelf = weak_from_this()] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        std::lock_guard lock(self->m_mutex);
        self->m_writePosted = false;
        // Nobody waits for this write: a failure is said here, and the next change tries again.
        if (!self->writeLocked())
            std::fprintf(stderr, "ferroval: settings: cannot write %s; the changes are kept in memory\n",
                self->m_file.filename().string().c_str());
    });
}

void UserDefaults::registerDefaults(Value::Dictionary defaults)
{
    std::lock_guard lock(m_mutex);
    for (auto& [key, value] : defaults)
        m_registered.insert_or_assign(key, std::move(value));
}

bool UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    return writeLocked();
}

bool UserDefaults::writeLocked()
{
    // The lock is held while writing so that two writes cannot rename out of order.
    if (!m_dirty && m_lastWriteOk)
        return true;
    // The text goes straight from the values, the same bytes as dumping them as one JSON object.
    std::string text;
    text.reserve(m_lastWrittenSize);
    text += '{';
    bool first = true;
    for (auto& [key, value] : m_values) {
        if (!std::exchange(first, false))
            text += ',';
        Json::appendString(text, key);
        text += ':';
        value.appendJson(text);
    }
    text += '}';
    m_lastWrittenSize = text.size();
    ++m_writes;
    m_lastWriteOk = AtomicFile::write(m_file, text);
    if (m_lastWriteOk)
        m_dirty = false;
    return m_lastWriteOk;
}

void UserDefaults::reload()
{
    std::lock_guard lock(m_mutex);
    readFileLocked();
}

uint64_t UserDefaults::writeCount() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

std::filesystem::path UserDefaults::file() const
{
    std::lock_guard lock(m_mutex);
    return m_file;
}


}
