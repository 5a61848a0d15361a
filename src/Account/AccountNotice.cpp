/*
 * Shows a text notice on the top window and judges portal replies, showing a refusal's message
 * itself so that callers need only the returned bool.
 */
#include "Account/AccountNotice.h"

#include "platform/base/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"

void AccountNotice::show(const std::string& text)
{
    // Without a top window the text is dropped.
    if (auto window = ui::Application::shared().topWindow())
        ui::Notice::showText(window, text, ui::Notice::defaultDelay);
}

bool AccountNotice::succeeded(const std::string& body)
{
    auto reply = base::Json::parseObject(body);
    if (!reply)
        return false;
    if (base::Json::textOr(*reply, "status") == "success")
        return true;
    show(base::Json::textOr(*reply, "msg"));
    return false;
}
