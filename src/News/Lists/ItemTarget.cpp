/*
 * Checks article ids held as text and carries out a routed target: the screen is pushed first,
 * then its click is logged.
 */
#include "News/Lists/ItemTarget.h"

#include "Shell/Base/AppRouter.h"
#include "platform/base/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PushTransition.h"
#include "platform/ui/ViewController.h"

#include <cctype>

namespace ItemRouting {

std::optional<int32_t> readId(const std::string& funcstr)
{
    size_t at = 0;
    while (at < funcstr.size() && std::isspace(static_cast<unsigned char>(funcstr[at])))
        ++at;
    if (at < funcstr.size() && (funcstr[at] == '+' || funcstr[at] == '-'))
        ++at;
    // "+7" passes and "http" stops at its first letter. Without a digit here the answer is none
    // rather than a number, so no id is recorded.
    if (at >= funcstr.size() || !std::isdigit(static_cast<unsigned char>(funcstr[at])))
        return std::nullopt;
    return base::Text::intValue(funcstr);
}

bool isArticleId(std::string_view id)
{
    constexpr std::string_view kLargest = "2147483647";
    if (id.empty() || id.size() > kLargest.size())
        return false;
    for (char c : id) {
        if (c < '0' || c > '9')
            return false;
    }
    // Texts of equal length made only of digits compare in numeric order, so no conversion can
    // overflow: "2147483648" fails on its last digit, while a nine-digit id passes on length
    // alone.
    return id.size() < kLargest.size() || id <= kLargest;
}

void open(const Target& target, ui::NavigationController& navigation)
{
    if (!target.screen)
        return;
    target.screen->setHidesBottomBarWhenPushed(true);
    if (target.push == Push::Plain)
        navigation.pushViewController(target.screen, true);
    else
        ui::PushTransition::push(navigation, target.screen);
    // Without a current router the click is dropped, and the screen stays pushed.
    if (target.clickLog) {
        if (auto router = AppRouter::current())
            router->logClick(target.clickLog->title, target.clickLog->func, target.clickLog->funcStr);
    }
}

}
