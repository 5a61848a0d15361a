/*
 * Rebuilds records from parsed archive JSON. The static record method reads the class tag, has
 * KeyedArchive make an empty object and lets that object pull its own fields through the decode
 * methods. A nested field leads back into record, so whole trees are rebuilt recursively.
 */
#include "platform/base/KeyedUnarchiver.h"

#include "platform/base/Json.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/Value.h"

namespace base {

namespace {

// Keeps strings away from Json's coercions, which would read "12abc" as 12; here it decodes as 0.
bool isNumeric(const nlohmann::json& value)
{
    return value.is_number() || value.is_boolean();
}

}

const nlohmann::json& KeyedUnarchiver::member(std::string_view key) const
{
    // A static null, so that the reference returned for a missing key stays valid after the call.
    static const nlohmann::json none;
    auto* value = Json::member(m_record, key);
    return value ? *value : none;
}

std::string KeyedUnarchiver::decodeString(std::string_view key) const
{
    auto& value = member(key);
    if (value.is_object()) {
        // A text that was not valid UTF-8, kept as its bytes.
        auto text = Value::fromJson(value);
        return text.asString() ? *text.asString() : std::string();
    }
    return value.is_string() ? value.get<std::string>() : std::string();
}

int32_t KeyedUnarchiver::decodeInt32(std::string_view key) const
{
    auto& value = member(key);
    return isNumeric(value) ? Json::int32Of(value) : 0;
}

int64_t KeyedUnarchiver::decodeInt64(std::string_view key) const
{
    auto& value = member(key);
    return isNumeric(value) ? Json::int64Of(value) : 0;
}

double KeyedUnarchiver::decodeDouble(std::string_view key) const
{
    auto& value = member(key);
    return isNumeric(value) ? Json::doubleOf(value) : 0.0;
}

bool KeyedUnarchiver::decodeBool(std::string_view key) const
{
    auto& value = member(key);
    return isNumeric(value) ? Json::boolOf(value) : false;
}

std::optional<Date> KeyedUnarchiver::decodeDate(std::string_view key) const
{
    // Json::member gives nullptr for a value that is not an object, so a missing key and a bare
    // number both end as no date.
    auto* seconds = Json::member(member(key), KeyedArchive::dateKey);
    if (!seconds || !seconds->is_number())
        return std::nullopt;
    return Date { seconds->get<double>() };
}

std::shared_ptr<Coding> KeyedUnarchiver::decodeCoding(std::string_view key) const
{
    return record(member(key));
}

std::shared_ptr<Coding> KeyedUnarchiver::record(const nlohmann::json& json)
{
    auto* name = Json::member(json, KeyedArchive::classKey);
    if (!name || !name->is_string())
        return nullptr;
    auto object = KeyedArchive::makeObject(name->get_ref<const std::string&>());
    if (!object)
        return nullptr;
    // The unarchiver is a temporary that refers to json, so initWithCoder must not keep it beyond
    // this call.
    object->initWithCoder(KeyedUnarchiver(json));
    return object;
}

}
