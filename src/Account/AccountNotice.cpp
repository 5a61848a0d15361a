#include "Account/AccountNotice.h"

#include "platform/ui/Application.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"

void AccountNotice::show(const std::string& text)
{
    if (auto window = ui::Application::shared().topWindow())
        ui::Notice::showText(window, text, ui::Notice::defaultDelay);
}
