// Stored keyed archives: the bytes as a record and as a list of every archived class of the
// model, and as each list the settings keep (stored users, inbox, favourites). What is read
// from an archive, archived again, must read back the same.

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/ModelArchiveClasses.h"
#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/UserDefaults.h"

#include "support/FuzzProcess.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzProcess::restart();
    registerModelArchiveClasses();
    LoginUnit::registerArchiveClass();
    MyCollectUnit::registerArchiveClass();
    MyMessageUnit::registerArchiveClass();
    const std::vector<uint8_t> bytes(data, data + size);

    if (auto record = base::KeyedArchive::unarchive<base::Coding>(bytes)) {
        const auto archived = base::KeyedArchive::archive(*record);
        auto again = base::KeyedArchive::unarchive<base::Coding>(archived);
        check(again != nullptr, "an archived record reads back");
        check(base::KeyedArchive::archive(*again) == archived, "an archived record reads back the same");
    }

    const auto list = base::KeyedArchive::unarchiveList<base::Coding>(bytes);
    const auto archived = base::KeyedArchive::archiveList(list);
    const auto again = base::KeyedArchive::unarchiveList<base::Coding>(archived);
    check(again.size() == list.size(), "an archived list reads back whole");
    check(base::KeyedArchive::archiveList(again) == archived, "an archived list reads back the same");

    auto& defaults = base::UserDefaults::standard();
    for (const char* key : { ActiveUser::kStoredUsersKey, MyMessageUnit::kStoreKey, MyCollectUnit::kStoreKey })
        defaults.set(key, bytes);
    (void)ActiveUser::get();
    (void)MyMessageUnit::getNotReadMessageNum();
    (void)MyMessageUnit::filterUserMsg(7);
    (void)MyCollectUnit::getAllCollect();
    return 0;
}
