#include "Account/StoredLogin.h"

#include "Model/Request/LoginHttp.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"

bool StoredLogin::resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    if (list.empty() || !LoginHttp::resetActiveUser(list))
        return false;
    (void)base::UserDefaults::standard().synchronize();
    return true;
}

void StoredLogin::showNotice(const std::string& text)
{
    if (auto window = ui::Application::shared().topWindow())
        ui::Notice::showText(window, text, ui::Notice::defaultDelay);
}
