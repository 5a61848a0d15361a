// The crawl: each screen of the reader's road reached in the window as a reader's hands reach it,
// and on it Escape, the back arrow and each button that presents something (pickers, sheets,
// panels). After each act something in front takes touch, Escape or the back arrow lead back to
// the home, and a click there still changes what the window shows; a sanitizer's report or a hang
// names the screen and the act. One test a screen, each act starting from the home.

#include "ReaderChecks.h"

#include "platform/services/ImagePickerController.h"

#include "Community/PostTieViewController.h"
#include "News/Detail/NewsCommentViewController.h"
#include "Special/EnrollFormView.h"
#include "Views/ImageDeleteView.h"
#include "platform/ui/ActionSheet.h"

#include "support/PostTieViewControllerTestApi.h"

namespace {

using walkviews::findView;
using walkviews::findViews;

// The test parameter is an index into screens(), not a Screen, so one gtest case stands for one
// screen. Each case reaches its screen anew for every act. A Do gets the fixture as an argument
// because the list is built without one, and returns false with the reason in why.
class CrawlWindowTest : public ReaderWindowTest, public ::testing::WithParamInterface<size_t> {
public:
    using Do = std::function<bool(CrawlWindowTest&, std::string& why)>;
    // The name goes with the screen's into the failure messages and the progress notes, so it has
    // to tell one act of a screen from another.
    struct Act {
        std::string name;
        Do act;
    };
    // reach runs once before every act with the app at home, so it has to work repeatedly within
    // one test, also when an earlier act has left the reader logged in.
    struct Screen {
        std::string name;
        Do reach;
        std::vector<Act> acts; // besides Escape and the back arrow
    };
    // Called while gtest registers the cases, to count and name them, and again in each test body.
    // That is why it is static and needs no fixture.
    static const std::vector<Screen>& screens();

protected:
    // Escape and the back arrow, on every screen.
    static std::vector<Act> commonActs()
    {
        return {
            { "Escape", [](CrawlWindowTest& t, std::string&) {
                 // Escape need not change anything here, since on the home there may be nothing to
                 // close. What counts is the answers() check that the test body makes after the
                 // act.
                 t.x.key(XK_Escape);
                 return t.settled();
             } },
            { "back arrow", [](CrawlWindowTest& t, std::string& why) {
                 // Looked up at the moment of the act, because what lies in front depends on the
                 // screen just reached.
                 auto shown = t.front();
                 auto back = shown ? walkpart::backControl(*shown) : nullptr;
                 // A screen without one, or with a panel over it.
                 if (!back || !reaches(*back))
                     return true;
                 // Once the arrow is within reach, a click on it that changes nothing counts as a
                 // failure, unlike Escape.
                 return t.presents(back, "back arrow", why);
             } },
        };
    }

    // Runs the steps as a walk of their own; false, with the failed step's name and what it
    // showed, when one fails.
    bool walked(std::vector<WalkPart::Step> steps, std::string& why)
    {
        // Shared, because each wrapped step keeps its own copy of the pointer while this method
        // reads the text after the run.
        auto failed = std::make_shared<std::string>();
        WalkPart part { .name = "crawl" };
        for (auto& step : steps) {
            // The wrapper copies the step's act, so it does not depend on the steps vector, and
            // hands the result on unchanged. The walk therefore sees each step exactly as it would
            // without the wrapper.
            part.steps.push_back({ step.name, [act = step.act, failed](WalkReader& r, WalkStep& s) {
                                      const auto result = act(r, s);
                                      // Only the first failure is kept, so a later one cannot hide
                                      // the step where the walk went wrong.
                                      if (result == WalkStep::Result::Failed && failed->empty())
                                          *failed = s.name + ": " + s.shown;
                                      return result;
                                  } });
        }
        // The route holds the address of a local part, so the walk has to be done with it by the
        // time run returns.
        if (walk->run(WalkRoute { { &part } }))
            return settled();
        why = "the walk's step failed: " + *failed;
        return false;
    }
    // An area's steps by name, with the road's acts where it has its own: the reader's way to
    // the screen from wherever the app is.
    bool walkedSteps(const std::vector<AreaStep>& list, std::initializer_list<std::string_view> names, std::string& why)
    {
        // All names are looked up before anything runs, so an unknown name fails with the app
        // untouched instead of halfway along the way.
        std::vector<WalkPart::Step> steps;
        for (std::string_view name : names) {
            auto step = std::find_if(list.begin(), list.end(), [&](const AreaStep& s) { return s.name == name; });
            if (step == list.end()) {
                why = "no step " + std::string(name);
                return false;
            }
            // The area's ordinary act is the fallback; roadAct wins wherever the step has one.
            steps.push_back({ step->name, step->roadAct ? step->roadAct : step->act });
        }
        return walked(std::move(steps), why);
    }
    // A step of the crawl's own through the walk's reader, which acts by touch.
    bool byReader(const WalkPart::Act& act, std::string& why) { return walked({ { "crawl", act } }, why); }
    // Checks nothing: it waits a fixed time and returns true, so that it can close a chain of &&
    // or be a method's return value.
    bool settled()
    {
        pause(0.6);
        return true;
    }
    // The demo reader logged in by typing on the login screen, unless logged in already.
    bool loggedIn(std::string& why)
    {
        if (LoginedController::shareInstance().hasLogined())
            return true;
        // Reports trouble through gtest's assertions and not through a result used here, so the
        // next line has to ask gtest whether it went well.
        logInByTyping();
        return fatal(why);
    }
    // True means that no fatal failure has happened. An ASSERT inside a helper only leaves that
    // helper, so the caller has to ask afterwards. HasFatalFailure covers the whole test so far,
    // so one fatal failure makes every later call in the same test return false.
    bool fatal(std::string& why)
    {
        if (!HasFatalFailure())
            return settled();
        why = "the way there failed";
        return false;
    }

    // A click on the view, which must change what the window shows.
    bool presents(const std::shared_ptr<ui::View>& view, const char* what, std::string& why)
    {
        // A null view is accepted and reported as not in sight, so callers can pass on the result
        // of a lookup without testing it first.
        if (!view || !view->window() || view->isHidden()) {
            why = std::string("no ") + what + " in sight";
            return false;
        }
        // Both records are taken before the click. Taken after it, they could already hold the
        // change, and a working button would seem to do nothing.
        const auto before = shown();
        const auto pixels = x.pixels();
        click(middle(*view));
        if (!changedSince(before, pixels)) {
            why = std::string("the click on the ") + what + " changed nothing";
            return false;
        }
        return settled();
    }
    // The sheet on screen's button titled `title`, clicked.
    bool chooseInSheet(const std::string& title, std::string& why)
    {
        // Declared outside the polling lambda so that the button found there outlives the wait. It
        // stays null when the title never turns up.
        std::shared_ptr<ui::Button> button;
        // The sheet is looked up anew on each poll, as it may not be up yet. The result of the
        // wait is not tested: on a timeout the button is null, and presents then reports "no
        // sheet's ... in sight".
        until([&] {
            auto choice = readerchecks::choiceShown();
            if (!choice)
                return false;
            // The loop does not stop at a match, so with two buttons of the same title the later
            // one is clicked.
            for (int i = 0; i < choice->numberOfButtons(); ++i) {
                if (choice->buttonTitleAtIndex(i) == title)
                    button = choice->buttons()[size_t(i)];
            }
            return bool(button);
        });
        pause(0.5);
        // The temporary string behind c_str() lives until the end of this full expression, which
        // covers the whole call to presents.
        return presents(button, ("sheet's " + title).c_str(), why);
    }

    // The input clicked and typed into, then Escape: whatever Escape closes, the typed words stay
    // in the input, which stays in the window.
    bool escapeKeepsTyping(const std::shared_ptr<ui::View>& input, std::string& why)
    {
        // Reads the words from either kind of input. Any other view gives an empty string, so the
        // wait for the typed word below fails with a message instead of crashing.
        const auto text = [&] {
            if (auto field = std::dynamic_pointer_cast<ui::TextField>(input))
                return field->text();
            auto view = std::dynamic_pointer_cast<ui::TextView>(input);
            return view ? view->text() : std::string();
        };
        if (!input || !input->window()) {
            why = "no text to type into in sight";
            return false;
        }
        // Scrolling comes before the click because middle() is worked out from where the input
        // lies at that moment.
        if (!bringIntoReach(input, why))
            return false;
        click(middle(*input));
        // Keys go to whatever has the focus, so typing before the input has it could land the word
        // somewhere else.
        if (!until([&] { return input->isFirstResponder(); })) {
            why = "the click gave the input no focus";
            return false;
        }
        x.type("crawl");
        // Searches for the word instead of comparing the whole text, since the input may already
        // hold some: "abc" turned into "abccrawl" still passes.
        if (!until([&] { return text().find("crawl") != std::string::npos; })) {
            why = "the typing did not reach the input: " + text();
            return false;
        }
        x.key(XK_Escape);
        // A fixed wait, not until(): the words must still be there afterwards, and a poll for that
        // would succeed at once, before Escape had time to do its work.
        pause(1.0);
        if (!input->window() || text().find("crawl") == std::string::npos) {
            why = "Escape threw away the typed text";
            return false;
        }
        return true;
    }

    // An input method's composition begun in `first`, then a click on `second`: the composition
    // does not follow the focus into the other field.
    bool compositionStays(const std::shared_ptr<ui::View>& first, const std::shared_ptr<ui::View>& second, std::string& why)
    {
        // Casting a null pointer gives null, so testing from and to also covers missing views
        // before first and second are dereferenced below.
        auto from = std::dynamic_pointer_cast<ui::TextInput>(first);
        auto to = std::dynamic_pointer_cast<ui::TextInput>(second);
        if (!from || !to || !first->window() || !second->window()) {
            why = "no two fields in sight";
            return false;
        }
        if (!bringIntoReach(first, why))
            return false;
        click(middle(*first));
        if (!until([&] { return first->isFirstResponder(); })) {
            why = "the click gave the first field no focus";
            return false;
        }
        // With ibus running for the program's input-method suites, ibus owns the composition and
        // clears one put on the queue; ScreenWindowInputMethodFocusTest composes through it instead.
        if (s_inputMethod)
            return true;
        // Zeroed first, so that the fields not set here do not carry stray values into the queue.
        SDL_Event editing {};
        editing.type = SDL_TEXTEDITING;
        std::snprintf(editing.edit.text, sizeof editing.edit.text, "%s", "ye");
        // The cursor position, after both letters of "ye".
        editing.edit.start = 2;
        postToWindow(editing);
        // The composition has to be seen in the first field before the focus moves. Otherwise the
        // empty second field at the end would prove nothing.
        if (!until([&] { return from->markedText() == "ye"; })) {
            why = "the composition did not reach the first field";
            return false;
        }
        // Done only now, because bringing the second field into reach may scroll the first one
        // away.
        if (!bringIntoReach(second, why))
            return false;
        click(middle(*second));
        if (!until([&] { return second->isFirstResponder(); })) {
            why = "the click gave the other field no focus";
            return false;
        }
        // Time for a wrongly moved composition to show up. Checking right after the focus change
        // could pass too early.
        pause(0.5);
        if (!to->markedText().empty()) {
            why = "the composition moved into the other field: " + to->markedText();
            return false;
        }
        return true;
    }

    // The predicate accepts any form, so this is a search by type alone. Callers test the result
    // for null.
    std::shared_ptr<EnrollFormView> enrolmentForm() { return findView<EnrollFormView>(front()->view(), [](auto&) { return true; }); }
    // The form's first picture tile's button, scrolled into a finger's reach.
    bool clickPhotoTile(std::string& why)
    {
        auto form = enrolmentForm();
        // A missing form gives an empty list, so that no form and a form without visible tiles end
        // in the same message below.
        auto tiles = form ? findViews<ImageDeleteView>(form, [](ImageDeleteView& tile) { return !tile.isHidden(); })
                          : std::vector<std::shared_ptr<ImageDeleteView>>();
        if (tiles.empty()) {
            why = "no picture tile on the form";
            return false;
        }
        auto button = tiles.front()->actionButton();
        // The click happens only once the button is in reach; when the scrolling fails, its own
        // reason stays in why.
        return bringIntoReach(button, why) && presents(button, "picture tile", why);
    }
    // The view scrolled by finger into the middle of the scroll views that hold it, until a
    // finger reaches it.
    bool bringIntoReach(const std::shared_ptr<ui::View>& view, std::string& why)
    {
        if (!view)
            return false;
        return byReader([view](WalkReader& r, WalkStep& step) {
            // Goes outwards from the nearest scroll view and stops as soon as the view can be
            // touched, so outer ones move only when the inner ones were not enough.
            for (auto above = view->superview(); above && !r.reaches(*view); above = above->superview()) {
                if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(above)) {
                    const ui::Rect place = scroll->convertRectFrom(view->bounds(), view.get());
                    // Aims to put the view's middle a third of the way down the scroll view, and
                    // never asks for an offset above the top. With a height of 600, a middle at
                    // 1000 gives 1000 - 200 = 800, while a middle at 100 gives -100, raised to 0.
                    r.scrollTo(*scroll, { 0, std::max(0.0, place.midY() - scroll->bounds().height() / 3) });
                }
            }
            // Set before the outcome is known, which does no harm: walked() reads it only when the
            // step fails.
            step.shown = "out of reach";
            return r.reaches(*view) ? WalkStep::Result::Passed : WalkStep::Result::Failed;
        }, why);
    }
};

const std::vector<CrawlWindowTest::Screen>& CrawlWindowTest::screens()
{
    using T = CrawlWindowTest;
    // This and the two helpers below are static so that the captureless lambdas in the list can
    // call them. Several screens lie behind an article and begin with this one.
    static const auto article = [](T& t, std::string& why) {
        t.openArticle();
        return t.fatal(why);
    };
    // Asks for the bar at each use, because every act starts from a newly opened article and a
    // kept bar could belong to an earlier one.
    static const auto bar = [](T& t) { return t.article() ? t.article()->noteToolBar() : nullptr; };
    static const auto paper = [](T& t, std::string& why) {
        if (!t.loggedIn(why))
            return false;
        std::shared_ptr<PaperHomeViewController> shown;
        if (!t.presents(t.home->rightButton, "home's paper button", why))
            return false;
        // Waits for two things in turn: the paper's screen on top, then the end of its loading.
        // The assignment inside the condition keeps the loader from being asked while shown is
        // still null.
        if (!t.until([&] { return (shown = t.top<PaperHomeViewController>()) && !shown->loader()->reloading(); })) {
            why = "no printed paper";
            return false;
        }
        return t.settled();
    };
    // Each entry holds a name, the way there and the screen's own acts. An empty list of acts
    // still gets Escape and the back arrow. The name also becomes the gtest case name, so it has
    // to stay unique once its spaces are replaced.
    static const std::vector<Screen> list {
        { "home", [](T&, std::string&) { return true; },
            {
                { "list button", [](T& t, std::string& why) { return t.presents(t.home->leftbutton, "list button", why); } },
                { "search field", [](T& t, std::string& why) {
                     t.clickHomeSearch();
                     return t.fatal(why);
                 } },
            } },
        { "article", article,
            {
                { "comment entry", [](T& t, std::string& why) { return t.presents(bar(t)->commentButton, "comment entry", why); } },
                { "comment count", [](T& t, std::string& why) { return t.presents(bar(t)->commentBtn, "comment count", why); } },
                { "share", [](T& t, std::string& why) { return t.presents(bar(t)->shareButton, "share button", why); } },
                { "favourite", [](T& t, std::string& why) { return t.presents(bar(t)->collectButton, "favourite button", why); } },
                { "right drawer", [](T& t, std::string& why) { return t.presents(bar(t)->rightButton, "bar's right button", why); } },
            } },
        { "comment panel",
            [](T& t, std::string& why) { return article(t, why) && t.presents(bar(t)->commentButton, "comment entry", why); },
            {
                { "typed text, Escape", [](T& t, std::string& why) {
                     // Each lookup passes null on to the next, so a missing article, host or panel
                     // ends as "no text to type into in sight" in escapeKeepsTyping.
                     auto host = t.article() ? t.article()->panelHost() : nullptr;
                     auto panel = host ? host->panel() : nullptr;
                     return t.escapeKeepsTyping(panel ? panel->commentTextView() : nullptr, why);
                 } },
            } },
        { "comments",
            [](T& t, std::string& why) {
                // The comment page is the article's second page.
                return article(t, why) && t.presents(bar(t)->commentBtn, "comment count", why)
                    && t.until([&] { return t.article()->scrlView->contentOffset().x > 0; }) && t.settled();
            },
            {} },
        { "gallery",
            [](T& t, std::string& why) {
                // The article with pictures, its first picture scrolled into sight and clicked.
                std::shared_ptr<ui::ImageView> picture;
                // Capturing picture by reference works because byReader finishes the walk before
                // it returns, and && evaluates the click on the picture only after that.
                return t.byReader([&picture](WalkReader& r, WalkStep& step) {
                    if (walkpart::openArticle(r, step, "1008", false) != WalkStep::Result::Passed)
                        return WalkStep::Result::Failed;
                    r.tapAwayPinGuide();
                    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(r.homeNavigation()->topViewController());
                    // The picture's view can exist before its image has loaded, so the wait is for
                    // both.
                    if (!article || !r.waitFor([&] { return (picture = article->bodyPicture(0)) && picture->image(); }))
                        return WalkStep::Result::Failed;
                    auto& table = *article->tableview;
                    const ui::Rect place = table.convertRectFrom(picture->bounds(), picture.get());
                    // Brings the picture's middle to half the table's height: a middle at 900 in a
                    // table 600 high gives an offset of 600.
                    r.scrollTo(table, { 0, place.midY() - table.bounds().height() / 2 });
                    return WalkStep::Result::Passed;
                }, why) && t.presents(picture, "article's picture", why)
                    && t.until([&] { return bool(t.top<PlexoPhotoScrollViewController>()); }) && t.settled();
            },
            {} },
        { "picture group",
            [](T& t, std::string& why) {
                // Uses no presents() here: the step itself taps the row and waits for the picture
                // screen to come on top, which is the proof that the tap worked.
                return t.byReader([](WalkReader& r, WalkStep& step) {
                    auto list = walkpart::showChannel(r, step, "图说");
                    auto row = list ? walkpart::firstNewsRow(*list) : std::nullopt;
                    if (!row || !r.tapRow(*list->tableView, *row))
                        return WalkStep::Result::Failed;
                    return r.waitForTop<PlexoPhotoScrollViewController>(r.homeNavigation(), "the picture group") ? WalkStep::Result::Passed
                                                                                                               : WalkStep::Result::Failed;
                }, why);
            },
            {} },
        { "left drawer", [](T& t, std::string& why) { return t.openLeftDrawer() && t.fatal(why); },
            {
                { "search row", [](T& t, std::string& why) {
                     auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(t.walk->app()->drawerController()->leftDrawerViewController());
                     auto& rows = *left->tableViewRoof;
                     return t.presents(rows.cellForRowAtIndexPath({ 0, LeftDrawerViewController::SearchRow }), "search row", why);
                 } },
                { "about row", [](T& t, std::string& why) {
                     auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(t.walk->app()->drawerController()->leftDrawerViewController());
                     auto& rows = *left->tableViewRoof;
                     return t.presents(rows.cellForRowAtIndexPath({ 0, LeftDrawerViewController::AboutRow }), "about row", why);
                 } },
                { "login", [](T& t, std::string& why) {
                     auto left = std::dynamic_pointer_cast<LeftDrawerViewController>(t.walk->app()->drawerController()->leftDrawerViewController());
                     return t.presents(left->loginLabel, "login row", why);
                 } },
            } },
        { "login",
            [](T& t, std::string& why) {
                std::shared_ptr<LoginViewController> login;
                t.openLogin(login);
                return t.fatal(why);
            },
            {} },
        { "special topic", [](T& t, std::string& why) { return t.walkedSteps(walkpart::topicSteps(), { "topic row" }, why); }, {} },
        { "enrolment form", [](T& t, std::string& why) { return t.walkedSteps(walkpart::topicSteps(), { "topic row", "enrolment form" }, why); },
            {
                { "composition, click on another field", [](T& t, std::string& why) {
                     auto form = t.enrolmentForm();
                     // The first visible single-line field and the first visible text view. If
                     // either is missing, compositionStays reports that there are no two fields.
                     auto name = form ? findView<ui::TextField>(form, [](ui::TextField& f) { return !f.isHidden(); }) : nullptr;
                     auto reason = form ? findView<ui::TextView>(form, [](ui::TextView& v) { return !v.isHidden(); }) : nullptr;
                     return t.compositionStays(name, reason, why);
                 } },
                { "typed text, Escape", [](T& t, std::string& why) {
                     auto form = t.enrolmentForm();
                     return t.escapeKeepsTyping(form ? findView<ui::TextField>(form, [](ui::TextField& f) { return !f.isHidden(); }) : nullptr, why);
                 } },
                { "picture tile, album", [](T& t, std::string& why) {
                     // The tile has to put up the sheet before a title can be chosen in it, so the
                     // order of the two calls matters.
                     return t.clickPhotoTile(why) && t.chooseInSheet(EnrollFormView::kLibraryTitle, why);
                 } },
                // Without a camera the sheet offers none: its cancel then.
                { "picture tile, camera", [](T& t, std::string& why) {
                     // Asked when the act runs, not when the list is built, so the choice follows
                     // the machine the test runs on.
                     const bool camera = services::ImagePickerController::isSourceTypeAvailable(services::ImagePickerController::SourceType::Camera);
                     return t.clickPhotoTile(why) && t.chooseInSheet(camera ? EnrollFormView::kCameraTitle : EnrollFormView::kCancelTitle, why);
                 } },
            } },
        { "printed paper", paper,
            {
                { "edition picker", [](T& t, std::string& why) {
                     testsupport::PaperHomeViewControllerTestApi inside(*t.top<PaperHomeViewController>());
                     return t.presents(inside.bottomBar().editionButton, "edition button", why);
                 } },
                { "date picker", [](T& t, std::string& why) {
                     testsupport::PaperHomeViewControllerTestApi inside(*t.top<PaperHomeViewController>());
                     return t.presents(inside.bottomBar().dateButton, "date button", why);
                 } },
            } },
        { "question composer", [](T& t, std::string& why) { return t.walkedSteps(walkpart::composerSteps(), { "composer opened" }, why); },
            {
                { "album button", [](T& t, std::string& why) {
                     auto composer = std::dynamic_pointer_cast<PostTieViewController>(t.front());
                     return composer && t.presents(testsupport::PostTieViewControllerTestApi(*composer).albumButton(), "album button", why);
                 } },
                { "camera button", [](T& t, std::string& why) {
                     auto composer = std::dynamic_pointer_cast<PostTieViewController>(t.front());
                     return composer && t.presents(testsupport::PostTieViewControllerTestApi(*composer).cameraButton(), "camera button", why);
                 } },
            } },
        { "favourites", [](T& t, std::string& why) { return t.loggedIn(why) && t.walkedSteps(walkpart::favouritesSteps(), { "favourites row" }, why); }, {} },
        { "inbox", [](T& t, std::string& why) { return t.walkedSteps(walkpart::inboxSteps(), { "inbox" }, why); }, {} },
        { "personal settings", [](T& t, std::string& why) { return t.loggedIn(why) && t.walkedSteps(walkpart::settingsSteps(), { "personal settings" }, why); }, {} },
    };
    // The list is a function-local static, built at the first call and kept to the program's end,
    // so references to its screens stay valid.
    return list;
}

TEST_P(CrawlWindowTest, EachActLeavesTheWindowAnswering)
{
    const Screen& screen = screens()[GetParam()];
    // The common acts come first. The home, with two of its own, runs four acts and is therefore
    // reached four times.
    std::vector<Act> acts = commonActs();
    acts.insert(acts.end(), screen.acts.begin(), screen.acts.end());
    for (const Act& act : acts) {
        const std::string where = screen.name + ", " + act.name;
        // Set before the return home as well, so a hang on the way back is reported under the
        // screen being reached.
        readerchecks::DoingNote::set("crawl: reaching " + screen.name);
        std::string why;
        std::string unused;
        // Skips the return when the home is already in front. If there is no way back, the test
        // ends, because every further act needs the home as its start.
        if (!atHome() && !backHome(unused)) {
            ADD_FAILURE() << where << ": the crawl could not come back home before it: " << unused;
            return;
        }
        // Fatal, since the remaining acts would take the same way to the same screen.
        ASSERT_TRUE(screen.reach(*this, why)) << where << ": not reached: " << why;
        // Set again after the arrival, because only now does frontName() tell what the act really
        // starts from.
        readerchecks::DoingNote::set("crawl: " + where + " (on " + frontName() + ")");
        const bool acted = act.act(*this, why);
        // Not fatal: even when the act itself fails, the window still has to answer, and the
        // remaining acts still run.
        EXPECT_TRUE(acted) << where << ": " << why;
        readerchecks::DoingNote::set("crawl: checking the window answers after " + where + " (on " + frontName() + ")");
        // Drops the act's message, so that a failure below shows only what answers() found.
        why.clear();
        // Fatal, as a window that no longer answers cannot be led home for the next act.
        ASSERT_TRUE(answers(why)) << where << ": " << why;
    }
}

// Range leaves out its end, so the indices run from 0 to size - 1 and a screen added to the list
// gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(Crawl, CrawlWindowTest, ::testing::Range(size_t(0), CrawlWindowTest::screens().size()),
    [](const ::testing::TestParamInfo<size_t>& info) {
        // Gtest takes only letters, digits and underscores in a case name, so "picture group"
        // becomes "picture_group". The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name;
        for (char c : CrawlWindowTest::screens()[info.param].name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}
