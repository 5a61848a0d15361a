#pragma once

#include "News/Lists/ItemTarget.h"

#include <memory>
#include <string>

class MyCollectUnit;
class MyMessageUnit;
class NewsUnit;

namespace ui {
class NavigationController;
class ViewController;
}

// Where a tapped item or an opened push message leads: the screen, made and filled, and how it is
// pushed. Lists, the article and the push handling only push what these functions return.
namespace ItemRouting {

// By the item's func: "zt" the special topic, "web" the web page with its click log, "list" the
// channel's list on the single-list screen, "news" and "notice" an article; anything else nothing.
Target forItem(const std::shared_ptr<NewsUnit>& item, const Opener& opener);

// By the message's kind: "web" the web page (shown under `webTitle`) with its click log, "zt" the
// special topic (whose owner is `topicOwner`), anything else the article of its id. A web message
// without an address, and an article whose id is not a number (isArticleId), open nothing.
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


}
