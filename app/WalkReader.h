#pragma once

#include "app/WalkStep.h"
#include "app/WalkTraffic.h"

#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace ui {
class Button;
class NavigationController;
class ScrollView;
class TableView;
class View;
class ViewController;
class Window;
struct IndexPath;
}

// What each part of a walk is handed to act as a reader does and to look at the app: the app and
// its window, taps through the window's touch path, waits within the step limit, the picture of
// the window, a finger a step leaves down, the notices a reader closes first, and a slot per kind
// for what a part keeps from one step to the next.
class WalkReader {
public:
    explicit WalkReader(const WalkOptions& options);
    ~WalkReader();
    WalkReader(const WalkReader&) = delete;
    WalkReader& operator=(const WalkReader&) = delete;

    const WalkOptions& options() const { return m_options; }
    // The exchanges of the walk, for a step that ends when its request ends.
    const WalkTraffic& traffic() const { return *m_traffic; }
    double stepLimit() const { return m_options.stepLimit; }

    // The app the launch step started; null before it and after the walk's end.
    const std::shared_ptr<AppDelegate>& app() const { return m_app; }
    void setApp(std::shared_ptr<AppDelegate> app) { m_app = std::move(app); }
    // The centre's first tab: the home screen's navigation stack, or null.
    std::shared_ptr<ui::NavigationController> homeNavigation() const;

    // Runs the main loop until `done` holds, within the step limit of real time; false when it
    // never did.
    bool waitFor(const std::function<bool()>& done) const;
    // The same, naming what it waits for ("the editor on top"): when it never came, the name is
    // kept, and a step that fails says what it waited for in vain.
    bool waitFor(std::string_view what, const std::function<bool()>& done) const;
    // Runs the main loop until the animations started so far have run and their completions with
    // them (a slide's overlay removed, a panel hidden), and those that their completions started;
    // work already posted runs first, so that a screen a tap pushes on a later turn slides too.
    // False, named, when they did not end within the step limit.
    bool waitForAnimationsEnded() const;
    // Runs the main loop until the work posted to it and the posts it was promised (replies read
    // on the background queue, pictures decoded) are done, and then waitForAnimationsEnded: what
    // a step lets settle before it looks or takes its picture.
    bool settle() const;
    // Waits until the top screen of `navigation` is a T that `match` accepts and its slide has
    // ended (settle); null, with `what` kept as above, when it did not come.
    template<typename T, typename Match>
    std::shared_ptr<T> waitForTop(const std::shared_ptr<ui::NavigationController>& navigation, std::string_view what,
        const Match& match) const
    {
        std::shared_ptr<T> top;
        if (!waitFor(what, [&] {
                top = navigation ? std::dynamic_pointer_cast<T>(topOf(*navigation)) : nullptr;
                return top && match(*top);
            }))
            return nullptr;
        return settle() ? top : nullptr;
    }
    template<typename T>
    std::shared_ptr<T> waitForTop(const std::shared_ptr<ui::NavigationController>& navigation, std::string_view what) const
    {
        return waitForTop<T>(navigation, what, [](const T&) { return true; });
    }
    // What the step's waits waited for in vain, in order; startStep forgets them.
    const std::vector<std::string>& waitedInVain() const { return m_waitedInVain; }
    // Before a step: forgets the waits of the one before.
    void startStep() { m_waitedInVain.clear(); }
    // After a step: a failed step's line ends with what it waited for in vain, which its facts
    // keep as "waited for".
    void endStep(WalkStep& step) const;
    // How a request a step sent ended, as the reader sees it.
    struct Outcome {
        enum class Kind {
            Succeeded, // `succeeded` held
            FailureShown, // the screen showed a text notice, and `succeeded` did not hold
            TimedOut, // neither within the step limit
        };
        Kind kind = Kind::TimedOut;
        std::string notice; // the text of the notice shown, for FailureShown
        bool succeeded() const { return kind == Kind::Succeeded; }
    };
    // Runs `act` (the tap that sends the request), then the main loop until `succeeded` holds or
    // the screen shows its failure: a text notice on the top window that was not showing before
    // `act` (one a step before left may still be fading). A success that shows its own notice
    // shows it as `succeeded` starts to hold, and counts as a success.
    Outcome actAndAwait(const std::function<void()>& act, const std::function<bool()>& succeeded) const;
    // Runs the main loop for `seconds` (at most the step limit): for a step that shows that
    // something does not happen within a time, or that lets a time the app defines go by.
    void waitSeconds(double seconds) const;
    // Lets a pushed screen's slide end before the picture (waitForAnimationsEnded).
    void settleAfterPush() const;

    // A tap with one finger on a point of the window, through its hit testing, recognisers and
    // controls.
    void tap(ui::Point at) const;
    // A tap on the middle of a view in the window.
    void tap(const ui::View& view) const;
    // Whether a finger on the middle of the view reaches it: the window's hit test there finds it or
    // a view inside it (not one over it, and not a hidden one).
    bool reaches(const ui::View& view) const;
    // Whether a finger on a point of the window reaches the view, as above.
    bool reaches(const ui::View& view, ui::Point at) const;
    // One finger down at `from`, moved to `to` in `frames` frames (1/60 s of real time apart,
    // the main loop running between them), held still for a frame and lifted.
    void slide(ui::Point from, ui::Point to, int frames = 8) const;
    // Scrolls `scroll` by finger until its content offset is `offset` (kept within the valid
    // offsets; on a paged view, a page's): slides within the part of it the window shows, each held
    // still before the finger lifts, waiting out any settling. False when it did not get there.
    bool scrollTo(ui::ScrollView& scroll, ui::Point offset) const;
    // Scrolls a table by finger until the row shows whole (or as much of it as fits), and taps its
    // middle; false when the row does not exist or never came into view.
    bool tapRow(ui::TableView& table, const ui::IndexPath& row) const;
    // Scrolls the row as for a tap and gives its button tagged `tag`, for the step to tap; null
    // when the row or the button is not there.
    std::shared_ptr<ui::Button> buttonInRow(ui::TableView& table, const ui::IndexPath& row, int tag) const;
    // The keyboard: types `text` into the text field or text view being edited (tapped first), and
    // presses the return key (a search field's search key). False when nothing is being edited (or
    // the field refused the text).
    bool type(const std::string& text) const;
    bool pressReturn() const;

    // A finger a step leaves down for its picture (the drag-back's): `lift` lifts it, before the
    // next step and at the end.
    void holdFinger(std::function<void()> lift) { m_lift = std::move(lift); }
    void liftHeldFinger();
    bool holdsFinger() const { return bool(m_lift); }
    // What a reader closes before doing anything else: the first-time pinch guide that covers
    // the window until it is tapped, and the home's start-up notice once the home is in.
    void tapAwayPinGuide();
    void closeHomeNotice();

    // With pictures to write: lets the notices a step left on screen go before the next step, so
    // that no notice of one step hides what the next one shows. The time is the pictures' (a walk
    // without pictures does not wait).
    void letNoticesGo();
    // Writes the picture of the window as the step's; true when there is none to write or it was
    // written. The time spent drawing is kept apart (pictureSeconds).
    bool takePicture(WalkStep& step);
    // Real seconds spent drawing pictures so far.
    double pictureSeconds() const { return m_pictureSeconds; }
    // The main loop's time less the pictures' drawing.
    double walkTime() const;

    // What the walk measures on the way, for the figures after it.
    struct Marks {
        double channelsAt = -1; // walk time the channels were stored or found current
        double firstListAt = -1; // walk time, less the launch ad's standing and the guide's reading, the first list showed
        bool firstListStored = false; // that list showed the stored copy first
        double adShownAt = -1; // walk time the launch ad showed
        double launchAdSeconds = 0; // how long the launch ad stood
        double guideShownAt = -1; // walk time the first-run guide showed
        double guideSeconds = 0; // how long the reader read the guide, to the tap on its start button
    };
    Marks marks;

    // The device and reader fields every request of the walk sends.
    static std::map<std::string, std::string> requestFields();

    // What a part keeps between its steps, one slot per type, empty until the part fills it;
    // it lives as long as the walk.
    template<typename T>
    std::shared_ptr<T>& slot()
    {
        auto& held = m_slots[std::type_index(typeid(T))];
        if (!held)
            held = std::make_shared<std::shared_ptr<T>>();
        return *static_cast<std::shared_ptr<T>*>(held.get());
    }

private:
    class AnimationEnds;
    static std::shared_ptr<ui::ViewController> topOf(const ui::NavigationController& navigation);
    ui::Rect reachable(ui::ScrollView& scroll) const;
    // Scrolls a table by finger until the row is in the middle of what a finger reaches, or as
    // near as the content allows; false when there is no such row or it did not get there.
    bool showRow(ui::TableView& table, const ui::IndexPath& row) const;

    WalkOptions m_options;
    std::shared_ptr<WalkTraffic> m_traffic;
    std::shared_ptr<AppDelegate> m_app;
    // Told of every animation the app starts while the walk lives.
    std::shared_ptr<AnimationEnds> m_animations;
    mutable std::vector<std::string> m_waitedInVain;
    std::function<void()> m_lift;
    double m_pictureSeconds = 0;
    // Declared after the app: the parts' states go first.
    std::map<std::type_index, std::shared_ptr<void>> m_slots;
};
