#include "Model/Entity/ActiveUser.h"

#include "Model/Entity/LoginUnit.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/UserDefaults.h"

#include <optional>

namespace {

// The stored list of one process, read on first use.
struct StoredUsers {
    std::optional<std::vector<std::shared_ptr<LoginUnit>>> list;
};

const std::vector<std::shared_ptr<LoginUnit>>& storedUsers()
{
    auto& stored = base::ProcessContext::current().service<StoredUsers>();
    if (!stored.list) {
        LoginUnit::registerArchiveClass();
        auto& defaults = base::UserDefaults::standard();
        auto bytes = defaults.data(ActiveUser::kStoredUsersKey);
        stored.list = bytes.empty() ? std::vector<std::shared_ptr<LoginUnit>>()
                                    : base::KeyedArchive::unarchiveList<LoginUnit>(bytes);
        // An empty list is never stored: stored bytes that give none are damaged.
        if (!bytes.empty() && stored.list->empty())
            defaults.keepAside(ActiveUser::kStoredUsersKey, "login record");
    }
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
