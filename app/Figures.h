#pragma once

// The cost of single interactions, timed on the real clock in the running process: opening a
// stored article and laying it out, opening the printed paper on its stored day, opening a special
// topic, and one scroll step of a news list and of the printed paper's page view. The program prints them
// at the end of a walk (report), measured on the app the walk left running; bench/FiguresBench.cpp
// times the same functions on a home it prepares.
//
//     for (const auto& line : figures::report(walk.app()))
//         std::printf("%s\n", line.c_str());

#include "platform/base/MemoryFootprint.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppDelegate;
class HomeTableViewController;
class NewsUnit;
class PaperHomeViewController;

namespace base {
class RunLoop;
}
namespace ui {
class NavigationController;
class ScrollView;
class ViewController;
class Window;
}

namespace figures {

// A figure in milliseconds, or none with the reason it could not be measured; `detail` says what
// it was measured on.
struct Figure {
    std::optional<double> milliseconds;
    std::string detail;

    // "NAME: 3.21 ms (DETAIL)", or "NAME: skipped, DETAIL".
    std::string line(const std::string& name) const;
};

// An article by the key of its offline copy in DetailInfo.
struct StoredArticle {
    std::string func = "news";
    std::string id;
};

// Lays out the window of a screen just pushed, or its view while it is in none.
void layOut(ui::ViewController& screen);

// The processor time of the calling thread so far, in seconds: its own work, apart from its waits.
double threadSeconds();

// The parts of the footprint the app can name, in bytes, now. A picture counts once, in the
// first place it is found in: the screen shown, the screens beneath, the image cache, the artwork.
struct FootprintParts {
    uint64_t picturesShown = 0; // decoded pictures the screen on top shows
    uint64_t picturesBeneath = 0; // those of the screens beneath it, kept for their return
    uint64_t imageCache = 0; // the image cache's other pictures
    uint64_t artwork = 0; // the program's own named pictures not counted above
    uint64_t picturesElsewhere = 0; // every other picture alive, wherever it is held
    uint64_t textEngine = 0; // the text measurer's kept measurements
    uint64_t database = 0; // SQLite's caches and statements
    uint64_t network = 0; // answer bodies still arriving
    uint64_t media = 0; // the media engine's frames and buffers
};
FootprintParts footprintParts(const ui::Window* window);

// The floors of the start-up figures, read at main's entry: the seconds from the process's start
// to now (the dynamic loader and the libraries' own start; the kernel counts a process's start in
// hundredths of a second) and the resident size then, in MB (the libraries mapped, nothing of the
// app's yet). Negative when /proc cannot tell.
struct ProcessStart {
    double secondsSinceStart = -1;
    double residentMegabytes = -1;
    double footprintMegabytes = -1;
};
ProcessStart processStart();

// "footprint: peak 31.2 MB of anonymous pages, shared memory and swap (at main's entry 2.1 MB; at the end
// 28.0 MB: pictures of the screen shown 1.2 MB, ...; the rest 14.4 MB)", then "resident size:
// peak 80.1 MB, clean pages of files the system may drop included (at main's entry 16.0 MB)".
std::vector<std::string> footprintLines(const base::FootprintSampler& sampler, const ProcessStart& start,
    const std::optional<base::MemoryUse>& end, const FootprintParts& parts);

// One opening: the milliseconds from the screen's making to its layout done and, on the app's
// drag-back stack, those of a drag-back then started from it, which draws the picture of the
// screen beneath (timed apart: a push draws no picture).
struct Opening {
    double milliseconds = 0;
    std::optional<double> dragStartMilliseconds;
};

// Pushes a new article screen for `article` on `navigation` without animation and lays out its
// window: the screen reads the stored copy aside and lays out the article, the main loop run
// until it shows, without waiting for the server. Then pops it again. None when the stored copy
// did not show.
std::optional<Opening> openStoredArticle(ui::NavigationController& navigation, const StoredArticle& article);

// A figure's runs, each beside its floor taken at the same moment, the floor's work a part of the
// figure's: in each run the floor took at most what the whole took, so a floor that read longer (a
// core taken away meanwhile, a cache missed) is bounded by its own run's figure. The medians of
// both; the floor's is never above the figure's.
struct PairedMedians {
    double figure = 0;
    double floor = 0;
};
PairedMedians pairedMedians(const std::vector<double>& figures, const std::vector<double>& floors);

// The median of `runs` openings (the first may find caches cold) beside its floor, the stored
// copy read and parsed right after each, and on the app's drag-back stack the median of the same
// runs' drag-back starts (none elsewhere) beside theirs: a kept picture of the screen's size
// drawn again with nothing in it, as the drag-back draws in its kept pixels.
struct OpeningFigures {
    Figure opening;
    std::optional<Figure> dragStart;
};
OpeningFigures storedArticleFigures(ui::NavigationController& navigation, const StoredArticle& article, int runs = 5);

// One pass: `view` scrolled from the top to `end` in steps of `stride` points, each step run
// through the main loop as a finger's move would be, then back to the top. The seconds of the
// main thread's own work in each step down (the pictures a step asks for are decoded on a worker,
// whose answers the step waits for without working).
// With `decodes`, the pictures decoded in each step, on any thread.
std::vector<double> scrollPass(ui::ScrollView& view, base::RunLoop& loop, double end, double stride,
    std::vector<uint64_t>* decodes = nullptr);

// How far a figure's pass scrolls `view`: as far as its content reaches, at most 8,000 pt.
double scrollEnd(const ui::ScrollView& view);

// The mean step of one pass down the list's table in 4-pt steps, as far as scrollEnd, with the
// worst step, and beside them the floor: the mean and the worst of as many steps that move nothing
// (a turn of the main loop), each bounded by the step of the pass it is paired with; the table is
// put back where it was. None when the list has no rows to scroll.
Figure scrollStepFigure(HomeTableViewController& list, base::RunLoop& loop);

// The same of the printed paper's page view, which shows the pages one under another; it
// is put back where it was. None when it shows no pages or they fit on the screen.
Figure paperScrollStepFigure(PaperHomeViewController& paper, base::RunLoop& loop);

// The day whose stored copy of the printed paper the figures open: that of a paper screen on the
// app's stacks, topmost first, when it is stored, else the day stored last. None when no day is
// stored.
std::optional<std::string> storedPaperDay(const AppDelegate* app);

// A paper screen pushed on `navigation` without animation and shown on `day` as the list form or
// the date picker asks for a day (a new screen asks for the latest issue, which has no stored copy,
// and is turned to the day at once); the main loop run until its stored copy, read on the
// background queue, was drawn (at most 10 s); then its window laid out. The screen stays on the
// stack. `milliseconds`: the main thread's processor time of it all, in which the wait for the
// reading does not count (the thread sleeps through it). `storedCopyShown`: the day's pages are
// drawn and the server has not answered.
struct PaperOpening {
    std::shared_ptr<PaperHomeViewController> screen;
    double milliseconds = 0;
    bool storedCopyShown = false;
};
PaperOpening openPaperDay(ui::NavigationController& navigation, const std::string& day);

// The milliseconds of openPaperDay, with the screen popped again; none when the stored copy did
// not show. When the server's answer was drawn in the same turn as the stored copy, the day is
// opened again (at most three times in all).
std::optional<double> openStoredPaper(ui::NavigationController& navigation, const std::string& day);

// The median of `runs` openings of the stored day, and apart from it the real time of the day's
// pages and areas read from the database alone, which the opening leaves to the background queue
// and does not count.
Figure storedPaperFigure(ui::NavigationController& navigation, const std::string& day, int runs = 5);

// A paper screen opened on `day` (openPaperDay), `loop` run until the server answered it (at most
// `limitSeconds`) and the pull-down header came to rest: the page view to scroll. Null, with the
// screen popped again, when it shows no pages then.
std::shared_ptr<PaperHomeViewController> settledPaper(ui::NavigationController& navigation, const std::string& day,
    base::RunLoop& loop, double limitSeconds = 10);

// One opening of a special topic, whose page keeps no stored copy: a new topic page for the
// listed `item` pushed on `navigation` without animation, `loop` run until the server's reply is
// read (at most `limitSeconds`), the window laid out, then popped again. The main thread's
// processor time from the page's making to its blocks laid out, in which the wait for the reply
// does not count (the thread sleeps through it), and the real time of it all. None when the page
// showed no blocks; `failure` then says what it showed.
struct TopicOpening {
    double milliseconds = 0;
    double seconds = 0;
};
std::optional<TopicOpening> openTopic(ui::NavigationController& navigation, const std::shared_ptr<NewsUnit>& item,
    base::RunLoop& loop, std::string* failure = nullptr, double limitSeconds = 10);

// The median of `runs` openings of the topic, beside its floor: the main thread's processor time
// over as long a turn of the main loop with nothing opened, right after each opening.
Figure topicFigure(ui::NavigationController& navigation, const std::shared_ptr<NewsUnit>& item, base::RunLoop& loop, int runs = 5);

// The topic the figures open: that of a topic page on the app's stacks, topmost first, else the
// first topic row of the home's lists, the selected one first. Null when there is none.
std::shared_ptr<NewsUnit> listedTopic(const AppDelegate* app);

// The list of the home's selected channel page, or null before the home shows one.
std::shared_ptr<HomeTableViewController> homeSelectedList(const AppDelegate* app);

// A memory warning as the program gets one, in a turn of the main loop at the app's present
// state, after what is pending has run: the main thread's processor time of the warning's own turn,
// of the turns it leaves behind until the loop is idle, of the window's next frame drawn whole,
// and of the turns once the app rests (the fonts let go there, and the screens' loaded again);
// beside the turn, a turn that does nothing taken just before, bounded by the warning's turn, whose
// work it is a part of; apart, a frame drawn just before the warning. `milliseconds` is the
// warning's turn and what it leaves behind. The frames are printed apart and not subtracted: the
// frame after a warning draws what it gave back as stand-ins, and may well cost less.
struct WarningCost {
    double turn = 0; // the warning's own turn of the main loop
    double after = 0; // the turns it left behind
    double frame = 0; // the next frame
    double realFrame = 0; // its real time, while the warning's worker gives memory back
    double atRest = 0; // the turns once the app rests: the fonts let go, the screens' loaded again
    double frameAfterRest = 0; // the frame after those
    double idleTurn = 0; // a turn that does nothing, at most `turn`
    double plainFrame = 0; // a frame drawn before the warning
    double milliseconds() const { return turn + after; }
};
WarningCost memoryWarningCost(base::RunLoop& loop);
Figure memoryWarningFigure(base::RunLoop& loop, int runs = 5);

// Runs what the app left pending: the main loop until idle, the pictures' worker and the shared
// queue until they have nothing left, then the loop again.
void drainPendingWork(base::RunLoop& loop);

// The program's lines at the end of a walk: "opening the stored article and laying it out: ...",
// "starting a drag-back from it: ...", "one scroll step of the home list: ...", "opening the
// printed paper's stored day and laying it out: ...", "opening a special topic and laying out its
// blocks: ...", "one scroll step of the printed paper's page view: ..." and "a memory warning:
// ...", each measured on `app` or skipped with its reason. Each is measured after the work the
// app left pending has run (drainPendingWork), and says when a memory warning fell inside it.
std::vector<std::string> report(const std::shared_ptr<AppDelegate>& app);

}
