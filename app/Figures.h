#pragma once

// The cost of single interactions, timed on the real clock in the running process: opening a
// stored article and laying it out, and one scroll step of a news list. The program prints them
// at the end of a walk (report), measured on the app the walk left running; bench/FiguresBench.cpp
// times the same functions on a home it prepares.
//
//     for (const auto& line : figures::report(walk.app()))
//         std::printf("%s\n", line.c_str());

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppDelegate;
class HomeTableViewController;

namespace base {
class RunLoop;
}
namespace ui {
class NavigationController;
class TableView;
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

// The largest resident size of the process so far, in MB (getrusage).
double peakMemoryMegabytes();

// What the process holds in memory now, in MB (/proc/self/smaps): pages of the program's and the
// libraries' files, pages of font files, and the rest (heap, stacks, other anonymous memory).
// All zero when /proc cannot tell.
struct Resident {
    double libraries = 0;
    double fonts = 0;
    double anonymous = 0;
    // Of the heap: the decoded pictures the image cache keeps.
    double cachedPictures = 0;
};
Resident residentNow();

// The floors of the start-up figures, read at main's entry: the seconds from the process's start
// to now (the dynamic loader and the libraries' own start; the kernel counts a process's start in
// hundredths of a second) and the resident size then, in MB (the libraries mapped, nothing of the
// app's yet). Negative when /proc cannot tell.
struct ProcessStart {
    double secondsSinceStart = -1;
    double residentMegabytes = -1;
};
ProcessStart processStart();

// "peak memory: 55.1 MB (floor, resident at main's entry with the libraries loaded: 16.0 MB;
// resident at the end: the program's and libraries' files 27.0 MB, font files 2.1 MB, heap and
// other 20.3 MB, of which the image cache's pictures 3.2 MB)": the walk's peak beside its floor,
// and what the process holds at the end.
std::string peakMemoryLine(double peakMegabytes, const ProcessStart& start, const Resident& end);

// One opening: the milliseconds from the screen's making to its layout done and, on the app's
// drag-back stack, those of a drag-back then started from it, which draws the picture of the
// screen beneath (timed apart: a push draws no picture).
struct Opening {
    double milliseconds = 0;
    std::optional<double> dragStartMilliseconds;
};

// Pushes a new article screen for `article` on `navigation` without animation and lays out its
// window: the screen reads the stored copy and lays out the article before the push returns,
// without waiting for the server. Then pops it again. None when the stored copy did not show.
std::optional<Opening> openStoredArticle(ui::NavigationController& navigation, const StoredArticle& article);

// The median of `runs` openings (the first may find caches cold), and on the app's drag-back
// stack the median of the same runs' drag-back starts (none elsewhere), beside its floor: an
// empty picture of the screen's size made and dropped.
struct OpeningFigures {
    Figure opening;
    std::optional<Figure> dragStart;
};
OpeningFigures storedArticleFigures(ui::NavigationController& navigation, const StoredArticle& article, int runs = 5);

// One pass: `table` scrolled from the top to `end` in steps of `stride` points, each step run
// through the main loop as a finger's move would be, then back to the top. The seconds of the
// main thread's own work in each step down (the pictures a step asks for are decoded on a worker,
// whose answers the step waits for without working).
// With `decodes`, the pictures decoded in each step, on any thread.
std::vector<double> scrollPass(ui::TableView& table, base::RunLoop& loop, double end, double stride,
    std::vector<uint64_t>* decodes = nullptr);

// The mean step of one pass down the list's table in 4-pt steps, as far as its rows reach (at
// most 8,000 pt), with the worst step and beside it the floor: the worst of as many steps that
// move nothing (a turn of the main loop); the table is put back where it was. None when the list
// has no rows to scroll.
Figure scrollStepFigure(HomeTableViewController& list, base::RunLoop& loop);

// The list of the home's selected channel page, or null before the home shows one.
std::shared_ptr<HomeTableViewController> homeSelectedList(const AppDelegate* app);

// The program's lines at the end of a walk: "opening the stored article and laying it out: ...",
// "starting a drag-back from it: ..." and "one scroll step of the home list: ...", each measured
// on `app` or skipped with its reason.
std::vector<std::string> report(const std::shared_ptr<AppDelegate>& app);

}
