#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ReloadNewsInfoDelegate;

namespace ui {
class NavigationController;
class ViewController;
}

// What ItemRouting hands back and reads, without the screens it makes: a list that opens items,
// or completes what it opens, needs only these.
namespace ItemRouting {

enum class Push {
    Plain, // the navigation controller's animated push
    Transition, // the push transition
};

// The click an opened web item reports to the server.
struct ClickLog {
    std::string title;
    std::string func;
    std::string funcStr;
    bool operator==(const ClickLog&) const = default;
};

struct Target {
    std::shared_ptr<ui::ViewController> screen; // null: the item opens nothing
    Push push = Push::Transition;
    std::optional<ClickLog> clickLog;
};

// What the opener hands an article it opens.
struct Opener {
    std::weak_ptr<ReloadNewsInfoDelegate> delegate; // told of new counts; none from an article
    int newsStyle = 0;
    bool marksNotice = true; // a "notice" item opens as a system message
};

// The id a tap records in the read list: the funcstr's leading number. A funcstr that starts with
// no digits (a web address) names no article and records nothing.
std::optional<int32_t> readId(const std::string& funcstr);

// Whether the id of an article that a push message or an opened address names is one: decimal
// digits only, within the 32 bits the read list keeps article ids in. Any other id ("12&m=vote",
// "a?b", " 7", "") names no article, and the message or address opens nothing, as an unknown kind
// of item does.
bool isArticleId(std::string_view id);

// Pushes the target's screen, with the tab bar hidden, and sends the click log. Nothing for a
// target without a screen.
void open(const Target& target, ui::NavigationController& navigation);

}
