#include "platform/base/KeyedArchiver.h"

#include <cassert>
#include <cmath>

#include "platform/base/KeyedArchive.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"

namespace base {

void KeyedArchiver::set(std::string_view key, nlohmann::json value)
{
    assert(key != KeyedArchive::classKey && "the class tag is not a field name");
    m_json[std::string(key)] = std::move(value);
}

void KeyedArchiver::encode(std::string_view key, std::string_view value)
{
    // A text that is not valid UTF-8 is kept as its bytes, in the settings' form for such texts.
    if (!Text::isValidUtf8(value))
        set(key, Value(value).toJson());
    else
        set(key, value);
}

void KeyedArchiver::encodeInteger(std::string_view key, int64_t value)
{
    set(key, value);
}

void KeyedArchiver::encode(std::string_view key, bool value)
{
    set(key, value);
}

void KeyedArchiver::encode(std::string_view key, double value)
{
    // JSON has no infinities or NaN; such a value is left out and decodes as 0.
    if (std::isfinite(value))
        set(key, value);
}

void KeyedArchiver::encode(std::string_view key, Date value)
{
    set(key, nlohmann::json::object({ { KeyedArchive::dateKey, value.secondsSince1970 } }));
}

void KeyedArchiver::encode(std::string_view key, const std::optional<Date>& value)
{
    if (value)
        encode(key, *value);
}

nlohmann::json KeyedArchiver::record(const Coding* object)
{
    if (!object)
        return nullptr;
    auto name = KeyedArchive::classNameOf(*object);
    assert(name && "archiving a class that was not registered with KeyedArchive::registerClass");
    if (!name)
        return nullptr;
    KeyedArchiver archiver;
    archiver.m_json[std::string(KeyedArchive::classKey)] = *name;
    object->encodeWithCoder(archiver);
    return std::move(archiver.m_json);
}

}
