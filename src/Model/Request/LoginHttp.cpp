#include "Model/Request/LoginHttp.h"

#include "Model/Entity/LoginUnit.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/UserDefaults.h"

std::shared_ptr<LoginUnit> LoginHttp::getActiveUser()
{
    auto users = getAllUser();
    return users.empty() ? nullptr : users.back();
}

std::vector<std::shared_ptr<LoginUnit>> LoginHttp::getAllUser()
{
    LoginUnit::registerArchiveClass();
    auto bytes = base::UserDefaults::standard().data(kStoredUsersKey);
    if (bytes.empty())
        return {};
    return base::KeyedArchive::unarchiveList<LoginUnit>(bytes);
}

bool LoginHttp::resetActiveUser(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    if (list.empty())
        return false;
    LoginUnit::registerArchiveClass();
    base::UserDefaults::standard().set(kStoredUsersKey, base::KeyedArchive::archiveList(list));
    return true;
}
