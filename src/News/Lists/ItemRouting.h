#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MyCollectUnit;
class MyMessageUnit;
class NewsUnit;
class ReloadNewsInfoDelegate;

namespace ui {
class NavigationController;
class ViewController;
}

// Where a tapped item or an opened push message leads: the screen, made and filled, and how it is
// pushed. Lists, the article and the push handling only push what these functions return.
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

// By the item's func: "zt" the special topic, "web" the web page with its click log, "list" the
// channel's list on the single-list screen, "news" and "notice" an article; anything else nothing.
Target forItem(const std::shared_ptr<NewsUnit>& item, const Opener& opener);

// By the message's kind: "web" the web page (shown under `webTitle`) with its click log, "zt" the
// special topic (whose owner is `topicOwner`), anything else the article of its id. A web message
// without an address opens nothing.
//
// From the inbox (`fromInbox`) the article gets an item dated as the message, and opens as a
// system message for "msg" or as an inbox message for a "notice"; the click log of a web page
// carries the message's text.
Target forMessage(const MyMessageUnit& message, const std::string& webTitle, std::weak_ptr<ui::ViewController> topicOwner,
    bool fromInbox = false);

// By the favourite's kind: "NEWS" and "NEWSMINI" the article asked at the favourite's own address,
// "PAPER" the same as a printed-paper article, "WEBPAGE" the web page with its click log; any other
// kind nothing.
Target forFavourite(const std::shared_ptr<MyCollectUnit>& favourite);

// Pushes the target's screen, with the tab bar hidden, and sends the click log. Nothing for a
// target without a screen.
void open(const Target& target, ui::NavigationController& navigation);

// The id a tap records in the read list: the funcstr's leading number. A funcstr that starts with
// no digits (a web address) names no article and records nothing.
std::optional<int32_t> readId(const std::string& funcstr);

}
