/*
 * Holds the process-wide table tying each registered record class to its archive name and factory,
 * and turns finished JSON into bytes. Archiving looks up a name by the object's dynamic type;
 * unarchiving looks up a factory by the stored name. One mutex guards both maps, which have to
 * change together.
 */
#include "platform/base/KeyedArchive.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace base {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::string> names;
    std::map<std::string, std::function<std::shared_ptr<Coding>()>, std::less<>> factories;
};

Registry& registry()
{
    static Registry registry;
    return registry;
}

}

void KeyedArchive::registerFactory(std::type_index type, std::string name, std::function<std::shared_ptr<Coding>()> make)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // A class registered as "A" and then as "B" loses its first entry, so "A" no longer makes it.
    if (auto old = r.names.find(type); old != r.names.end())
        r.factories.erase(old->second);
    r.names[type] = name;
    r.factories[std::move(name)] = std::move(make);
}

std::optional<std::string> KeyedArchive::classNameOf(const Coding& object)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.names.find(typeid(object));
    if (it == r.names.end())
        return std::nullopt;
    return it->second;
}

std::shared_ptr<Coding> KeyedArchive::makeObject(std::string_view className)
{
    std::function<std::shared_ptr<Coding>()> make;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(className);
        if (it == r.factories.end())
            return nullptr;
        // Copied so that it runs after the lock is released: a record constructor that used the
        // registry would deadlock on this non-recursive mutex.
        make = it->second;
    }
    return make();
}

std::vector<uint8_t> KeyedArchive::archive(const Coding& object)
{
    return bytesOf(KeyedArchiver::record(&object));
}

std::vector<uint8_t> KeyedArchive::bytesOf(const nlohmann::json& json)
{
    auto text = Json::dump(json);
    return { text.begin(), text.end() };
}

}
