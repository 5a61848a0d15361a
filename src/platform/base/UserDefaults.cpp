#include "platform/base/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/base/AtomicFile.h"
#include "platform/base/Json.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/Paths.h"
#include "platform/base/Text.h"

namespace base {

UserDefaults::UserDefaults(std::filesystem::path file)
    : m_file(std::move(file))
{
    readFileLocked();
}

UserDefaults& UserDefaults::standard()
{
    return ProcessContext::current().service<UserDefaults>(
        [] { return std::make_shared<UserDefaults>(Paths::library() / "Preferences" / "defaults.json"); });
}

void UserDefaults::readFileLocked()
{
    m_values.clear();
    AtomicFile::removeLeftovers(m_file);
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
    // The file is one object holding every value, one level above them.
    if (!value.nestsAtMost(Json::maxDepth - 1))
        return;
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
    return AtomicFile::write(m_file, text);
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


}
