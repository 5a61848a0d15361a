// The login reply; the user it logs in is stored as the login screen stores it and must come
// back unchanged in the next process.

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "platform/base/KeyedArchive.h"
#include "platform/base/UserDefaults.h"

#include "support/FuzzProcess.h"
#include "support/ReplyOutcomes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& process = fuzzsupport::FuzzProcess::restart();
    // The located city, which a reply without "city" falls back to.
    base::UserDefaults::standard().set(LoginHttp::kLocalCityKey, "青岛市");

    auto login = std::make_shared<LoginHttp>();
    auto outcomes = fuzzsupport::ReplyOutcomes::listen(*login);
    login->handleResult(fuzzsupport::text(data, size));
    outcomes->checkOneReport(*login);
    if (login->resultCode != 0)
        return 0;

    check(login->data != nullptr, "a login that succeeded has its user");
    check(ActiveUser::store({ login->data }), "a user is stored");
    (void)base::UserDefaults::standard().synchronize();
    const auto archived = base::KeyedArchive::archive(*login->data);
    process.relaunch();
    auto user = ActiveUser::get();
    check(user != nullptr, "the stored user is logged in after a relaunch");
    check(base::KeyedArchive::archive(*user) == archived, "the stored user comes back unchanged");
    return 0;
}
