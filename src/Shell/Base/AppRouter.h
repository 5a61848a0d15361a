#pragma once

#include "News/Lists/ItemTarget.h"
#include "platform/base/Date.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ArticleInputs;
class ChoosePersonAreaDelegate;
class HomeScreen;
class LoginViewControllerDelegate;
class MyCollectUnit;
class MyMessageUnit;
class NewsDetailUnit;
class NewsUnit;

namespace ui {
class NavigationController;
class PanGestureRecognizer;
class ViewController;
}

// What a screen asks of the app around it: opening a screen of another part of the app, the
// drawer frame, and the app-wide services of the launch. The composition (Shell/App) provides the
// one the app uses, put in the process context when the storyboard's scenes are registered; a
// screen asks this interface rather than including another part's screen or the app delegate.
// Without one (a screen built alone in a test) nothing opens and nothing is told. Main thread only.
class AppRouter {
public:
    // The storyboard whose scenes the app's screens are made from (ui::ScreenRegistry).
    static constexpr std::string_view kStoryboard = "Main";

    // A web page to open: its address, what a share of it shows until the page has a title of
    // its own, the date it is filed under and how its address is loaded.
    struct WebPage {
        std::string url;
        std::string shareTitle {};
        std::string shareIconUrl {};
        std::optional<base::Date> date {};
        std::string func {};
        int urlType = 0; // 0: the reader's parameters are appended; 2, 3: loaded as it is
    };

    // The router of the current process, or none.
    static std::shared_ptr<AppRouter> current();

    virtual ~AppRouter() = default;

    // --- Screens of other parts ---
    // Pushes the login screen (scene "loginnav"); `delegate` hears of a successful login.
    virtual void openLogin(ui::NavigationController& navigation, std::weak_ptr<LoginViewControllerDelegate> delegate) = 0;
    // Pushes the profile completion a "no_rights" reply asks for.
    virtual void openProfileCompletion(ui::NavigationController& navigation) = 0;
    // Pushes an article with the push transition, the tab bar hidden.
    virtual void openArticle(ui::NavigationController& navigation, const ArticleInputs& inputs) = 0;
    // A new article screen with these inputs, for the caller to push.
    virtual std::shared_ptr<ui::ViewController> newArticle(const ArticleInputs& inputs) = 0;
    // The inputs of an article about to be opened, for its opener to complete; null when
    // `screen` is no article.
    virtual ArticleInputs* articleInputs(ui::ViewController& screen) = 0;
    // Pushes a web page plainly, the tab bar hidden.
    virtual void openWebPage(ui::NavigationController& navigation, const WebPage& page) = 0;
    // Presents a web page over `presenter`; the page closes itself.
    virtual void presentWebPage(ui::ViewController& presenter, const WebPage& page) = 0;
    // Pushes the comment page of `newsId` (its comments asked with `func`: "news", "zt"...) in
    // the colours of `colorIndex`, headed by `head`, with the push transition, the tab bar hidden.
    virtual void openComments(ui::NavigationController& navigation, const std::string& newsId, const std::string& func,
        int colorIndex, std::shared_ptr<NewsDetailUnit> head) = 0;
    // Pushes the registration screen plainly.
    virtual void openRegistration(ui::NavigationController& navigation) = 0;
    // Opens what a list item names by its func (a topic, a web page, a channel's list, an
    // article), as a list without an opener does.
    virtual void openItem(ui::NavigationController& navigation, std::shared_ptr<NewsUnit> item) = 0;
    // Opens what a message of the inbox names by its kind; a topic it opens is owned by
    // `topicOwner`.
    virtual void openInboxMessage(ui::NavigationController& navigation, const MyMessageUnit& message,
        std::weak_ptr<ui::ViewController> topicOwner) = 0;
    // What a list item, a message or a favourite opens (the screen made and filled, by
    // ItemRouting's rules), for the caller to complete and push with ItemRouting::open.
    virtual ItemRouting::Target targetForItem(const std::shared_ptr<NewsUnit>& item, const ItemRouting::Opener& opener) = 0;
    virtual ItemRouting::Target targetForMessage(const MyMessageUnit& message, const std::string& webTitle,
        std::weak_ptr<ui::ViewController> topicOwner) = 0;
    virtual ItemRouting::Target targetForFavourite(const std::shared_ptr<MyCollectUnit>& favourite) = 0;
    // Pushes the printed paper's home with the push transition.
    virtual void openPaper(ui::NavigationController& navigation) = 0;
    // Presents the question composer over `presenter` for a question in channel `cid`; `opener`,
    // a PostTieDelegate, hears when the server took it.
    virtual void presentQuestionComposer(ui::ViewController& presenter, const std::string& cid, std::weak_ptr<ui::ViewController> opener) = 0;
    // Pushes the reader's own questions.
    virtual void openMyQuestions(ui::NavigationController& navigation) = 0;
    // The news search: the single-list screen over the search channel, to be pushed.
    virtual std::shared_ptr<ui::ViewController> newsSearchScreen() = 0;
    // Pushes the area picker for the app's area (the lists'), the tab bar hidden.
    virtual void openAreaPicker(ui::NavigationController& navigation) = 0;
    // Pushes the area picker for a profile's city and county, told to `delegate`.
    virtual void openProfileAreaPicker(ui::NavigationController& navigation, std::weak_ptr<ChoosePersonAreaDelegate> delegate) = 0;

    // --- The drawer frame and the home screen ---
    // The pans that open a drawer (SidraController's mask); 0 without a drawer frame.
    virtual unsigned drawerGestureMask() const = 0;
    virtual void setDrawerGestureMask(unsigned mask) = 0;
    // A pan of the home screen's pager handed on to the drawer frame.
    virtual void drawerPanned(ui::PanGestureRecognizer& recognizer) = 0;
    // Closes an open drawer with its full animation, then calls `closed`; nothing without a
    // drawer frame.
    virtual void closeDrawer(std::function<void()> closed) = 0;
    // The home screen's navigation stack and the home screen, once the drawer frame stands.
    virtual std::shared_ptr<ui::NavigationController> homeNavigationController() const = 0;
    virtual std::shared_ptr<HomeScreen> homeScreen() const = 0;

    // --- The launch's services ---
    // Logs the opening of a web or advertisement item; the reply is not read.
    virtual void logClick(const std::string& title, const std::string& func, const std::string& funcStr) = 0;
    // The push message waiting to be opened by the first channel list, if any.
    virtual std::shared_ptr<MyMessageUnit> waitingPushMessage() const = 0;
    // The launch advertisement is done: the drawer frame takes over.
    virtual void launchAdDone() = 0;
    // The push switch was turned on: push is registered and set up again.
    virtual void pushSwitchedOn() = 0;
    // A channel synchronisation stored a new channel table: the home's stored channel
    // subscription is brought in line with it.
    virtual void channelTableStored() = 0;
};
