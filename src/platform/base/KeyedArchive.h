#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/base/Coding.h"
#include "platform/base/Json.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"

namespace base {

// Keyed archives: records encoded as JSON with a class tag, stored as bytes (for example as
// data in the user-defaults store). A record's class must be registered once, by name, before
// it is archived or rebuilt; the name is what the archive stores, so it must never change.
//
//   KeyedArchive::registerClass<NewsCatogoryEntity>("NewsCatogoryEntity");
//   auto bytes = KeyedArchive::archiveList(channels);
//   auto again = KeyedArchive::unarchiveList<NewsCatogoryEntity>(bytes);
class KeyedArchive {
public:
    static constexpr std::string_view classKey = "$class";
    static constexpr std::string_view dateKey = "$date";

    // Registering the same class again replaces its name. Safe from any thread.
    template<typename T>
        requires std::derived_from<T, Coding> && std::default_initializable<T>
    static void registerClass(std::string name)
    {
        registerFactory(typeid(T), std::move(name), [] { return std::make_shared<T>(); });
    }

    // One record as the top level of the archive.
    static std::vector<uint8_t> archive(const Coding& object);
    // A list of records as the top level of the archive; null elements stay null.
    template<std::derived_from<Coding> T>
    static std::vector<uint8_t> archiveList(const std::vector<std::shared_ptr<T>>& list)
    {
        return bytesOf(KeyedArchiver::recordList(list));
    }

    // nullptr for broken bytes, a list, or a record that is not of class T.
    template<typename T>
    static std::shared_ptr<T> unarchive(std::span<const uint8_t> bytes)
    {
        auto json = Json::parse(textOf(bytes));
        return json ? std::dynamic_pointer_cast<T>(KeyedUnarchiver::record(*json)) : nullptr;
    }
    // The elements that are records of class T; empty for broken bytes or a single record.
    template<typename T>
    static std::vector<std::shared_ptr<T>> unarchiveList(std::span<const uint8_t> bytes)
    {
        auto json = Json::parse(textOf(bytes));
        return json ? KeyedUnarchiver::recordList<T>(*json) : std::vector<std::shared_ptr<T>> {};
    }

    // The registered name of the object's class, nullopt when it was not registered.
    static std::optional<std::string> classNameOf(const Coding& object);
    // A default-constructed record of the named class, nullptr when no class has that name.
    static std::shared_ptr<Coding> makeObject(std::string_view className);

private:
    static void registerFactory(std::type_index type, std::string name, std::function<std::shared_ptr<Coding>()> make);
    static std::vector<uint8_t> bytesOf(const nlohmann::json& json);
    static std::string_view textOf(std::span<const uint8_t> bytes)
    {
        return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
    }
};

}
