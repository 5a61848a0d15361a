/*
 * Lets the app's screens open one another through the AppRouter interface, while this
 * implementation supplies the concrete screens. Routes that show a screen take the navigation
 * stack or the presenting screen as an argument, and the class declares no fields, so it keeps no
 * screen of its own between calls. MainStoryboard::registerScenes installs an instance in the
 * process context, and that has to happen before a route is looked up there.
 */
#pragma once

#include "Shell/Base/AppRouter.h"

// The routes of the storyboard "Main": the screens each part of the app opens of another, and the
// drawer frame and launch services of the application's delegate (none before it exists).
class MainRouter : public AppRouter {
public:
    void openLogin(ui::NavigationController& navigation, std::weak_ptr<LoginViewControllerDelegate> delegate) override;
    void openProfileCompletion(ui::NavigationController& navigation) override;
    // Returns the screen instead of showing it, so the caller decides where it goes; openArticle
    // takes the same inputs together with a stack.
    std::shared_ptr<ui::ViewController> newArticle(const ArticleInputs& inputs) override;
    void openArticle(ui::NavigationController& navigation, const ArticleInputs& inputs) override;
    ArticleInputs* articleInputs(ui::ViewController& screen) override;
    void openWebPage(ui::NavigationController& navigation, const WebPage& page) override;
    void presentWebPage(ui::ViewController& presenter, const WebPage& page) override;
    void openComments(ui::NavigationController& navigation, const std::string& newsId, const std::string& func, int colorIndex,
        std::shared_ptr<NewsDetailUnit> head) override;
    void openRegistration(ui::NavigationController& navigation) override;
    void openItem(ui::NavigationController& navigation, std::shared_ptr<NewsUnit> item) override;
    // topicOwner is weak, so passing it here does not keep that screen alive; it may be gone by
    // the time it is locked.
    void openInboxMessage(ui::NavigationController& navigation, const MyMessageUnit& message,
        std::weak_ptr<ui::ViewController> topicOwner) override;
    ItemRouting::Target targetForItem(const std::shared_ptr<NewsUnit>& item, const ItemRouting::Opener& opener) override;
    ItemRouting::Target targetForMessage(const MyMessageUnit& message, const std::string& webTitle,
        std::weak_ptr<ui::ViewController> topicOwner) override;
    ItemRouting::Target targetForFavourite(const std::shared_ptr<MyCollectUnit>& favourite) override;
    void openPaper(ui::NavigationController& navigation) override;
    void presentQuestionComposer(ui::ViewController& presenter, const std::string& cid, std::weak_ptr<ui::ViewController> opener) override;
    void openMyQuestions(ui::NavigationController& navigation) override;
    std::shared_ptr<ui::ViewController> newsSearchScreen() override;
    void openAreaPicker(ui::NavigationController& navigation) override;
    void openProfileAreaPicker(ui::NavigationController& navigation, std::weak_ptr<ChoosePersonAreaDelegate> delegate) override;

    // The mask is read and written whole: to switch a single gesture, read it, change that bit and
    // write the result back, or the other gestures change too.
    unsigned drawerGestureMask() const override;
    void setDrawerGestureMask(unsigned mask) override;
    void drawerPanned(ui::PanGestureRecognizer& recognizer) override;
    void closeDrawer(std::function<void()> closed) override;
    std::shared_ptr<ui::NavigationController> homeNavigationController() const override;
    std::shared_ptr<HomeScreen> homeScreen() const override;

    void logClick(const std::string& title, const std::string& func, const std::string& funcStr) override;
    std::shared_ptr<MyMessageUnit> waitingPushMessage() const override;
    void launchAdDone() override;
    void pushSwitchedOn() override;
    void channelTableStored() override;
};
