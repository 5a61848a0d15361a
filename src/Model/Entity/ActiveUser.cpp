#include "Model/Entity/ActiveUser.h"

#include "Model/Entity/LoginUnit.h"
#include "platform/base/Json.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"

#include <optional>

namespace {

// The stored list of one process, read on first use.
struct StoredUsers {
    std::optional<std::vector<std::shared_ptr<LoginUnit>>> list;
};

// The stored list as far as it can be read. A stored value that is no list of users (damaged,
// or of another kind) is kept aside and nobody is logged in. A list some of whose entries are no
// users is kept aside as well; its users are stored again without them, unless the last entry,
// the logged-in user, is among the unreadable ones: then nobody is logged in rather than an
// earlier user of the list.
std::vector<std::shared_ptr<LoginUnit>> readStoredUsers()
{
    LoginUnit::registerArchiveClass();
    auto& defaults = base::UserDefaults::standard();
    const base::Value value = defaults.object(ActiveUser::kStoredUsersKey);
    if (value.isNull())
        return {};
    const auto* bytes = value.asData();
    auto json = bytes ? base::Json::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())) : std::nullopt;
    std::vector<std::shared_ptr<LoginUnit>> list;
    bool lastRead = false;
    if (json && json->is_array()) {
        for (const auto& element : *json) {
            auto user = std::dynamic_pointer_cast<LoginUnit>(base::KeyedUnarchiver::record(element));
            lastRead = bool(user);
            if (user)
                list.push_back(std::move(user));
        }
    }
    // An empty list is never stored: stored bytes that give none are damaged.
    if (list.empty() || !lastRead) {
        defaults.keepAside(ActiveUser::kStoredUsersKey, "login record");
        return {};
    }
    if (list.size() < json->size()) {
        const std::string outcome = base::Text::format("going on with the %zu users read of %zu entries", list.size(), json->size());
        defaults.keepAside(ActiveUser::kStoredUsersKey, "login record", outcome);
        defaults.set(ActiveUser::kStoredUsersKey, base::KeyedArchive::archiveList(list));
    }
    return list;
}

const std::vector<std::shared_ptr<LoginUnit>>& storedUsers()
{
    auto& stored = base::ProcessContext::current().service<StoredUsers>();
    if (!stored.list)
        stored.list = readStoredUsers();
    return *stored.list;
}

std::shared_ptr<LoginUnit> copyOf(const std::shared_ptr<LoginUnit>& user)
{
    return user ? std::make_shared<LoginUnit>(*user) : nullptr;
}

}

std::shared_ptr<LoginUnit> ActiveUser::get()
{
    const auto& list = storedUsers();
    return list.empty() ? nullptr : copyOf(list.back());
}

std::vector<std::shared_ptr<LoginUnit>> ActiveUser::all()
{
    std::vector<std::shared_ptr<LoginUnit>> copies;
    for (const auto& user : storedUsers())
        copies.push_back(copyOf(user));
    return copies;
}

bool ActiveUser::store(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    if (list.empty())
        return false;
    LoginUnit::registerArchiveClass();
    auto bytes = base::KeyedArchive::archiveList(list);
    base::UserDefaults::standard().set(kStoredUsersKey, bytes);
    // What the next read gives is what the archive holds, as a later process reads it.
    base::ProcessContext::current().service<StoredUsers>().list = base::KeyedArchive::unarchiveList<LoginUnit>(bytes);
    return true;
}

void ActiveUser::clear()
{
    base::UserDefaults::standard().remove(kStoredUsersKey);
    base::ProcessContext::current().service<StoredUsers>().list = std::vector<std::shared_ptr<LoginUnit>>();
}
