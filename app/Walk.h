#pragma once

#include "Shell/AppDelegate.h"

namespace ui { class NavigationController; }
class NewsCatogoryEntity;
class NewsDetailViewController;

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A named road through the app, driven as a reader would on the main run loop, on whatever clock
// and transport the process installed (the program: the real ones). Each step does one thing,
// waits within a limit of real time for the app to show its result, and reports one line; with a
// pictures folder it also saves a PNG of the window ("01-launch.png", ...).
//
//     Walk walk({ .screens = "out/screens", .report = print });
//     bool ok = walk.run("main");
//     ... walk.storedChannels(), walk.coldStartToChannels(), walk.coldStartToFirstList() ...
//     bool saved = walk.end();
//
// The walk launches the app itself (ApplicationMain::start) and ends it with end(). One walk
// per process.
namespace ui {
class NavigationController;
}
class NewsDetailViewController;
class ItemlistViewController;

class Walk {
public:
    struct Step {
        enum class Result {
            Passed,
            Failed, // the walk stops here
            WentOn, // something failed, and the app goes on from what it had stored
        };

        int number = 0;
        std::string name;
        std::string shown; // what the app showed, or what failed
        double seconds = 0; // real time the step took
        Result result = Result::Failed;
        std::filesystem::path picture; // empty when none was written

        // "03 channels            8 channels stored                      0.041 s  out/.../03-channels.png",
        // with "FAILED" or "FAILED, went on" after the time of a step that saw a failure.
        std::string line() const;
    };

    struct Options {
        std::filesystem::path screens; // where pictures go; none when empty
        double stepLimit = 20.0; // real seconds a step may wait for the app
        double startedAt = -1; // run-loop time of the cold start; the walk's start when negative
        AppDelegate::LaunchOptions launchOptions;
        std::string openUrl; // an address the app is opened with once it runs; none when empty
        std::optional<base::Value> pushPayload; // a push notification that arrives while the app is in use
        std::function<void(const Step&)> report;
    };

    static constexpr std::string_view defaultName = "main";
    // The walks by name: "launch" (the launch, the start-up check, the channel synchronisation),
    // "start" (the launch walk, into the app, and the home screen with its first channel's list),
    // "main" (the reader's road: the launch walk with the guide left or the launch ad shown, the
    // home's first list, a swipe to the second channel, its first news row opened, the article's
    // pictures in the gallery, a favourite after a login, the comment page with a comment posted,
    // back by drag, the local channel's area head, another city chosen in the picker and the lists
    // reloaded for it, the left drawer, its font slider and about page, its news search and a
    // result, a web page from that article's link, the right drawer with night mode on and off,
    // back home). The named parts each start with the launch walk and the step into the app:
    // "drawers" (the drawer frame with each drawer opened and closed, the left drawer's menu, its
    // settings panel and about page, the right drawer's menu and the city picker, a screen pushed
    // on the home stack and dragged halfway back), "gallery" (the picture gallery paged, zoomed,
    // a picture saved, group mode with captions and the comment panel), "article" (two articles,
    // a web page opened from the article's link with its action sheet, the next article pulled in
    // past the end, the body at four font sizes), "channels" (a swipe to the next channel, the
    // subscription editor, a channel moved there and the home rebuilt), "media" (the video player
    // on the demo video and the photo picker), "push" (nothing more), "list" (the first channel's
    // news list and its page 2), "lists" (news lists that together show every kind of row),
    // "tools" (the article's bottom bar, a favourite, the share sheet, the video inline and full
    // screen, and a body picture in the gallery and back), "opening" (a tap on each kind of list
    // item, the news search, a single list, a question channel, a sub-category grid and the focus
    // carousel), "comments" (an article's comment page with its floors, the input panel, a posted
    // comment shown, a like and a folded chain opened) and "votes" (an article's hot comments, the
    // article and a hot comment liked, and two polls voted in). Into the app, every walk that goes
    // there opens the address and delivers the push notification of its options, if any.
    static std::vector<std::string> names();

    explicit Walk(Options options);
    ~Walk(); // ends the app when end() was not called
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // Runs the named walk from the launch, stopping at the first step that fails; a step whose
    // failure the app outlives on its stored copies (the server out of reach) lets it go on.
    // True when every step passed and every picture was written; false otherwise or for an
    // unknown name.
    bool run(std::string_view name);
    // Ends the app as the process ends: it hears the termination and writes its settings. False
    // when the settings could not be written.
    [[nodiscard]] bool end();

    const std::shared_ptr<AppDelegate>& app() const { return m_app; }
    // Real seconds from the cold start to the channels stored or found current, without the
    // time spent drawing pictures; negative when the walk did not get there.
    double coldStartToChannels() const { return m_channelsAt < 0 ? -1 : m_channelsAt - m_options.startedAt; }
    // Real seconds from the cold start to the home's first list showing rows, without the time
    // spent drawing pictures and the launch-ad screen's standing time; negative when the walk did
    // not get there.
    double coldStartToFirstList() const { return m_firstListAt < 0 ? -1 : m_firstListAt - m_options.startedAt; }
    // Real seconds the launch-ad screen stood, from its showing to the hand-over to the home, less
    // the pictures' drawing; 0 without one.
    double launchAdSeconds() const { return m_launchAdSeconds; }
    // The first list showed the stored copy of its page before the server answered.
    bool firstListFromStore() const { return m_firstListStored; }
    // The channel names in the local database, in the stored order.
    static std::vector<std::string> storedChannels();

private:
    struct Progress; // what the app's callbacks tell the walk; shared with them
    using Result = Step::Result;
    using Action = Result (Walk::*)(Step&);

    Result launch(Step& step);
    Result startupCheck(Step& step);
    Result channels(Step& step);
    Result intoTheApp(Step& step);
    Result dragBack(Step& step);
    // WalkMedia.cpp
    Result videoPlayer(Step& step);
    Result photoPicker(Step& step);
    // The launch screens' steps (WalkLaunchScreens.cpp), added to the main walk once the launch
    // shows which screen it is.
    void addLaunchScreenSteps(std::vector<std::pair<const char*, Action>>& steps) const;
    Result guidePage(Step& step);
    Result launchAd(Step& step);
    // The picture gallery (WalkGallery.cpp).
    struct GalleryWalk;
    Result gallery(Step& step);
    Result galleryPage(Step& step);
    Result galleryZoom(Step& step);
    Result gallerySave(Step& step);
    Result groupGallery(Step& step);
    Result commentPanel(Step& step);
    Result galleryClosed(Step& step);
    // Push messages and opened addresses (WalkPush.cpp), after the step into the app.
    void addDeliverySteps(std::vector<std::pair<const char*, Action>>& steps) const;
    Result openUrl(Step& step);
    Result pushAlert(Step& step);
    Result pushOpened(Step& step);
    // Lets the push transition's slide end before the picture.
    void settleAfterPush() const;
    void waitSeconds(double seconds) const;
    // The article screen (WalkArticle.cpp).
    Result showArticle(Step& step, const std::shared_ptr<NewsDetailViewController>& screen);
    // Pushes the demo article `id` straight on the home stack, for the steps that start from it.
    Result openArticle(Step& step, const char* id, bool paper);
    Result article(Step& step);
    Result paperArticle(Step& step);
    // The in-app web page and the article's neighbours (WalkWeb.cpp).
    Result webPage(Step& step);
    Result webActionSheet(Step& step);
    Result nextArticlePanel(Step& step);
    Result nextArticle(Step& step);
    // The article's remarks, hot comments and polls (WalkArticleVotes.cpp).
    Result hotComments(Step& step);
    Result articleLiked(Step& step);
    Result hotCommentLiked(Step& step);
    Result pollVoted(Step& step);
    Result pkVoted(Step& step);
    // The article's comment page (WalkComments.cpp).
    struct CommentWalk;
    Result commentPage(Step& step);
    Result commentInput(Step& step);
    Result commentPosted(Step& step);
    Result commentLiked(Step& step);
    Result commentFloors(Step& step);
    // The article's bottom bar, favourite, sharing, video and pictures (WalkArticleTools.cpp).
    struct ToolsWalk;
    std::shared_ptr<NewsDetailViewController> toolsArticle() const;
    Result articleToolBar(Step& step);
    Result favouriteAdded(Step& step);
    Result shareSheet(Step& step);
    Result videoInline(Step& step);
    Result videoFullScreen(Step& step);
    Result pictureInGallery(Step& step);
    Result galleryZoomedBack(Step& step);
    // The article body at the four font sizes (WalkArticleBody.cpp).
    Result articleBody(Step& step);
    Result articleFont(Step& step, double size);
    Result articleFont14(Step& step);
    Result articleFont20(Step& step);
    Result articleFont23(Step& step);
    // A news list (WalkNewsList.cpp).
    class WalkedList;
    // Pushes the channel's list on the home stack; null without a home stack.
    std::shared_ptr<WalkedList> pushChannelList(std::shared_ptr<NewsCatogoryEntity> channel) const;
    // Waits for the list's first reply; true when it came from the server.
    bool waitForFirstAnswer(WalkedList& list) const;
    Result newsList(Step& step);
    Result newsListPage2(Step& step);
    // The home screen (WalkHome.cpp).
    Result homeScreen(Step& step);
    Result nextChannel(Step& step);
    Result channelEditor(Step& step);
    Result channelMoved(Step& step);
    Result homeRebuilt(Step& step);
    bool waitForPage(class HomeViewController& home, size_t page) const;
    // The drawer frame (WalkDrawer.cpp).
    Result drawerFrame(Step& step);
    Result leftDrawerByPan(Step& step);
    Result leftDrawerClosed(Step& step);
    Result rightDrawerByToggle(Step& step);
    Result rightDrawerClosed(Step& step);
    // The screens of the drawers (WalkDrawerScreens.cpp).
    Result leftDrawerMenu(Step& step);
    Result settingsPanel(Step& step);
    Result aboutPage(Step& step);
    Result rightDrawerMenu(Step& step);
    Result cityPicker(Step& step);
    // The news lists with every kind of row (WalkLists.cpp).
    struct ListWalk;
    static void addListSteps(std::vector<std::pair<const char*, Action>>& steps);
    Result showList(Step& step, size_t shot);
    template<size_t Shot>
    Result listShot(Step& step) { return showList(step, Shot); }

    // Opening items, search, single lists, the question channel, the grid and the carousel
    // (WalkOpening.cpp).
    struct OpeningWalk;
    static void addOpeningSteps(std::vector<std::pair<const char*, Action>>& steps);
    Result openingList(Step& step);
    Result tapListRow(Step& step, const char* func);
    Result tapArticleRow(Step& step);
    Result tapTopicRow(Step& step);
    Result tapWebRow(Step& step);
    Result tapChannelRow(Step& step);
    Result tapFocusPicture(Step& step);
    std::shared_ptr<ItemlistViewController> pushSingleList(const std::shared_ptr<NewsCatogoryEntity>& category);
    Result newsSearch(Step& step);
    Result singleList(Step& step);
    Result questionChannel(Step& step);
    Result subCategoryGrid(Step& step);
    Result focusCarousel(Step& step);

    // The reader's road after the home's first list (WalkRoad.cpp).
    struct RoadWalk;
    static void addRoadSteps(std::vector<std::pair<const char*, Action>>& steps);
    // Waits for an article pushed on the home stack to show the server's reply, or its failure
    // over the stored copy.
    Result waitForArticle(Step& step, const std::shared_ptr<NewsDetailViewController>& screen);
    // The login screen on top of the home stack: the demo reader logs in, the screen closes and
    // tells its opener. False, with why, when the login failed.
    bool logInOnLoginScreen(std::string& failure);
    Result listArticle(Step& step);
    Result articlePictures(Step& step);
    Result roadFavourite(Step& step);
    Result roadCommentPage(Step& step);
    Result roadCommentPosted(Step& step);
    Result backByDrag(Step& step);
    Result localChannel(Step& step);
    Result areaPicker(Step& step);
    Result cityChanged(Step& step);
    Result fontSlider(Step& step);
    Result drawerSearch(Step& step);
    Result searchResult(Step& step);
    Result linkedWebPage(Step& step);
    Result nightMode(Step& step, bool on);
    Result nightModeOn(Step& step);
    Result nightModeOff(Step& step);
    Result backHome(Step& step);

    Result runStep(const char* name, Action action);
    // The centre's first tab: the home screen's navigation stack, or null.
    std::shared_ptr<ui::NavigationController> homeNavigation() const;
    // The device and reader fields every request of the walk sends.
    static std::map<std::string, std::string> requestFields();
    // A block for the start-up check's `finish` that records its answer, then runs `then`.
    std::function<void(bool)> listenToCheck(std::function<void(bool)> then) const;
    bool waitFor(const std::function<bool()>& done) const;
    std::string rootName() const;
    // A finger a step left down for its picture (the drag-back's), lifted before the next step
    // and at the end.
    struct HeldFinger;
    void liftHeldFinger();
    // The first-time pinch guide covers the window until it is tapped; a reader taps it away
    // before doing anything else (WalkArticleBody.cpp).
    void tapAwayPinGuide();
    // The home's start-up notice pops up over whatever shows once the home is in; a reader closes
    // it before going on (WalkHome.cpp). The home step closes it itself.
    void closeHomeNotice();
    // Waits until the home's first channel page shows its rows or its failure (WalkHome.cpp).
    void waitForHomeFirstList();

    Options m_options;
    std::shared_ptr<Progress> m_progress;
    std::shared_ptr<AppDelegate> m_app;
    std::shared_ptr<HeldFinger> m_heldFinger;
    std::shared_ptr<GalleryWalk> m_galleryWalk;
    std::shared_ptr<ToolsWalk> m_toolsWalk;
    std::shared_ptr<ListWalk> m_listWalk;
    std::shared_ptr<CommentWalk> m_commentWalk;
    std::shared_ptr<WalkedList> m_walkedList;
    std::shared_ptr<OpeningWalk> m_openingWalk;
    std::shared_ptr<RoadWalk> m_roadWalk;
    int m_stepCount = 0;
    double m_channelsAt = -1;
    double m_firstListAt = -1;
    bool m_firstListStored = false;
    double m_pictureSeconds = 0;
    double m_adShownAt = -1; // run-loop time, less the pictures' drawing, the launch ad showed
    double m_launchAdSeconds = 0;
    bool m_picturesWritten = true;
    bool m_ended = false;
    bool m_settingsWritten = true;
};
