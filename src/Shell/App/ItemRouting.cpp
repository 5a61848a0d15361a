/*
 * Turns a tapped item, a message or a favourite into a Target: a filled screen, the way to push it
 * and, for web pages, the click log to send. Each public function picks the screen by comparing a
 * kind string exactly; article() and topic() build the screens for the cases that hand over to
 * them. Nothing is pushed or logged here, that is left to whoever receives the Target. A null
 * pointer or an unknown kind gives a default Target, which means that there is nothing to open.
 */
#include "Shell/App/ItemRouting.h"

#include "Model/Entity/MyCollectUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/ItemlistViewController.h"
#include "Special/SpecialViewController.h"
#include "platform/ui/NavigationController.h"

namespace ItemRouting {

namespace {

// Both "news" and "notice" arrive here and open with the funcString "news". A notice counts as
// opened from a system message only if the opener asks for it: with `notice` true and marksNotice
// false the flag stays false.
Target article(const std::string& id, const std::shared_ptr<NewsUnit>& item, const Opener& opener, bool notice)
{
    auto screen = std::make_shared<NewsDetailViewController>();
    // Designated initialisers must follow the order in which the struct declares its fields;
    // fields left out keep their defaults.
    screen->inputs = { .strId = id, .funcString = "news", .newsunit = item, .newsStyle = opener.newsStyle,
        .openedFromSystemMsg = notice && opener.marksNotice, .delegate = opener.delegate };
    return { screen, Push::Transition, std::nullopt };
}

// The screen reads its topic from a NewsUnit. A given item is shared as it is and `id` is then
// ignored; with a null item a new unit carries only the id, so "12" becomes a unit whose funcstr
// is "12".
Target topic(const std::string& id, const std::shared_ptr<NewsUnit>& item)
{
    auto screen = std::make_shared<SpecialViewController>();
    if (item) {
        screen->newsunit = item;
    } else {
        screen->newsunit = std::make_shared<NewsUnit>();
        screen->newsunit->funcstr = id;
    }
    return { screen, Push::Plain, std::nullopt };
}

}

Target forItem(const std::shared_ptr<NewsUnit>& item, const Opener& opener)
{
    if (!item)
        return {};
    // A reference into the item, valid here because the caller's pointer keeps the item alive
    // during the call.
    const std::string& func = item->func;
    if (func == "zt")
        return topic(item->funcstr, item);
    // For a web item funcstr is the page's address, while for a topic, a list or an article it is
    // an id.
    if (func == "web") {
        auto page = std::make_shared<CustomWebViewController>();
        page->showUrl = item->funcstr;
        page->shareTitle = item->title;
        page->shareIconUrl = item->thumbImgaeUrl;
        page->ndate = item->ndate;
        page->func = item->func;
        page->urlType = 0;
        return { page, Push::Transition, ClickLog { item->title, item->func, item->funcstr } };
    }
    if (func == "list") {
        // The single-list screen: the channel's list under a title bar with the channel's name and
        // a back button, laid out by the screen.
        auto screen = std::make_shared<ItemlistViewController>();
        screen->showOneView = true;
        // The list screen works from a category, so one is made from the item: funcstr "7" and
        // title "Sport" give the cid "7" under the name "Sport".
        screen->categoryEntity = std::make_shared<NewsCatogoryEntity>();
        screen->categoryEntity->cid = item->funcstr;
        screen->categoryEntity->typeName = item->title;
        return { screen, Push::Transition, std::nullopt };
    }
    if (func == "news" || func == "notice")
        return article(item->funcstr, item, opener, func == "notice");
    return {};
}

Target forMessage(const MyMessageUnit& message, const std::string& webTitle, std::weak_ptr<ui::ViewController> topicOwner,
    bool fromInbox)
{
    if (message.mtype == "web") {
        // Without an address there is no page to show, so neither a screen nor a click log is
        // returned.
        if (message.url.empty())
            return {};
        auto page = std::make_shared<CustomWebViewController>();
        page->showUrl = message.url;
        page->shareTitle = webTitle;
        page->shareIconUrl = "";
        page->ndate = message.time;
        page->func = message.func;
        page->urlType = 0;
        // The log's second field is the message's mtype, here "web", though the page itself got
        // message.func. Its first field is the content for an inbox message and the title for a
        // pushed one.
        return { page, Push::Transition, ClickLog { fromInbox ? message.content : message.title, message.mtype, message.url } };
    }
    if (message.mtype == "zt") {
        auto target = topic(message.strId, nullptr);
        // The static cast relies on topic() making a SpecialViewController in both of its
        // branches; if that changes, this line must change too.
        std::static_pointer_cast<SpecialViewController>(target.screen)->par = std::move(topicOwner);
        // Replaces the Push::Plain that topic() sets: a topic opened from a message is pushed with
        // the transition, one opened from an item is not.
        target.push = Push::Transition;
        return target;
    }
    // Any mtype other than "web" and "zt" gets this far, so the id is checked before an article is
    // made from it: "abc" opens nothing.
    if (!isArticleId(message.strId))
        return {};
    auto screen = std::make_shared<NewsDetailViewController>();
    screen->inputs = { .strId = message.strId, .funcString = "news" };
    // A pushed message skips this block: its article gets the id alone, with no NewsUnit and
    // neither of the two flags.
    if (fromInbox) {
        screen->inputs.newsunit = std::make_shared<NewsUnit>();
        screen->inputs.newsunit->ndate = message.time;
        // "msg" is tested first, so a message with mtype "msg" and func "notice" sets only
        // openedFromSystemMsg. The two flags are never both set here.
        if (message.mtype == "msg")
            screen->inputs.openedFromSystemMsg = true;
        else if (message.func == "notice")
            screen->inputs.openedFromMyMsg = true;
    }
    return { screen, Push::Transition, std::nullopt };
}

Target forFavourite(const std::shared_ptr<MyCollectUnit>& favourite)
{
    if (!favourite)
        return {};
    const auto& kept = *favourite;
    if (kept.type == "NEWS" || kept.type == "NEWSMINI" || kept.type == "PAPER") {
        auto screen = std::make_shared<NewsDetailViewController>();
        // The article shares the caller's favourite rather than a copy, so both see the same
        // object.
        screen->inputs = { .strId = kept.strId, .funcString = "news", .collecturl = kept.collectUrl, .collectUnit = favourite };
        // Only a printed-paper article needs the issue's date and its paperbanci; for the other
        // two kinds these inputs keep their defaults.
        if (kept.type == "PAPER") {
            screen->inputs.showPaper = true;
            screen->inputs.paperTime = kept.paperDate;
            screen->inputs.paperbanci = kept.paperBanci;
        }
        return { screen, Push::Transition, std::nullopt };
    }
    if (kept.type == "WEBPAGE") {
        auto page = std::make_shared<CustomWebViewController>();
        // A kept web page has its address in strId, the field that holds the article's id for the
        // other kinds. The click log below sends the same value.
        page->showUrl = kept.strId;
        page->shareTitle = kept.title;
        page->shareIconUrl = kept.picurl;
        page->ndate = kept.time;
        page->func = kept.func;
        page->urlType = 0;
        return { page, Push::Transition, ClickLog { kept.title, kept.func, kept.strId } };
    }
    return {};
}


}
