/*
 * Measures what the running app costs its user: opening stored articles, printed-paper days and
 * topics, scrolling, starting a drag-back, answering a memory warning, and how its memory divides
 * up. `report` runs the timed figures in a fixed order, lets pending work finish before each, and
 * formats every `Figure` as one line; a figure without milliseconds carries the reason it was
 * skipped. The openings push real screens on the navigation stack, time them and pop back to the
 * screen that was on top, so they change the stack while they run. Most figures come with a floor,
 * the cost of the same surroundings without the work, and medians over several runs. Two clocks
 * are used: real time for the article opening, and the main thread's processor time where waiting
 * must not count.
 */
#include "app/Figures.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/DB/SqlDatabase.h"
#include "Model/DB/SqlRow.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/PaperlistEntity.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/HttpSpecialTopic.h"
#include "News/Detail/ArticleFont.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeTableViewController.h"
#include "News/Lists/HomeViewController.h"
#include "Shell/App/ItemRouting.h"
#include "Paper/PaperHomeViewController.h"
#include "Paper/PaperIssueLoader.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/Base/MLNavigationController.h"
#include "Special/SpecialViewController.h"
#include "Views/RivoRefreshView.h"
#include "Views/WaitSingleError.h"
#include "app/PaperViews.h"
#include "app/WholeScreen.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace figures {

namespace {

using Clock = std::chrono::steady_clock;

// Real time on a steady clock, so a change of the system's date does not disturb it. Sleeping and
// waiting count here, unlike in threadSeconds.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The screens of kind Screen on the app's navigation stacks, topmost first.
template<typename Screen>
std::vector<std::shared_ptr<Screen>> stackedScreens(const AppDelegate* app)
{
    // Tabs are taken in order and each stack is walked from its end, so "topmost first" holds
    // within a tab, not across tabs. Tabs that are no navigation controller are passed over, and
    // an app without a tab controller gives an empty list.
    std::vector<std::shared_ptr<Screen>> found;
    if (!app || !app->tabController())
        return found;
    for (const auto& tab : app->tabController()->viewControllers()) {
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(tab);
        if (!navigation)
            continue;
        const auto& stack = navigation->viewControllers();
        for (auto screen = stack.rbegin(); screen != stack.rend(); ++screen) {
            if (auto wanted = std::dynamic_pointer_cast<Screen>(*screen))
                found.push_back(std::move(wanted));
        }
    }
    return found;
}

// The stored copy is an article the article page shows: a picture group opens the gallery instead.
bool storedAsArticlePage(const StoredArticle& article)
{
    // Reads the row and parses it without making a screen. storedArticleFigures times this same
    // call as the floor of an opening, so work added here raises that floor.
    auto stored = DataBaseOperations::shareInst().getDetailAction_aid(article.func, article.id);
    auto content = stored.find("contentjson");
    if (content == stored.end())
        return false;
    HttpNewsDetail copy;
    copy.showPaper = article.func == "paper";
    copy.readLocalDetail(content->second);
    return copy.newsdetailunit && copy.newsdetailunit->picsgroup.empty();
}

// The article screens on the app's navigation stacks, topmost first, then the DetailInfo rows
// in the order stored: those whose stored copy the article page shows.
std::vector<StoredArticle> storedArticles(const AppDelegate* app)
{
    std::vector<StoredArticle> found;
    // Keeps the first of each pair of func and id, so an article both open and stored keeps its
    // place among the open ones. The cheap search comes before storedAsArticlePage, which reads
    // and parses the stored copy.
    auto add = [&found](StoredArticle article) {
        const bool known = std::any_of(found.begin(), found.end(),
            [&article](const StoredArticle& other) { return other.func == article.func && other.id == article.id; });
        if (!known && storedAsArticlePage(article))
            found.push_back(std::move(article));
    };
    for (const auto& article : stackedScreens<NewsDetailViewController>(app))
        add({ article->inputs.funcString, article->inputs.strId });
    auto& database = DataBaseOperations::shareInst();
    // The rows are only gathered inside inDatabase and checked after it returns, since `add` goes
    // back to the database for each article's stored copy.
    std::vector<StoredArticle> rows;
    (void)database.inDatabase([&rows](SqlDatabase& db) {
        (void)db.executeQuery("select funcstring, nid from DetailInfo where contentjson is not null and contentjson != '' "
                              "order by rowid",
            {}, [&rows](const SqlRow& row) {
                rows.push_back({ row.stringForColumn("funcstring").value_or(""), row.stringForColumn("nid").value_or("") });
            });
    });
    for (auto& row : rows)
        add(std::move(row));
    return found;
}

// Takes its own copy to sort, so the caller's order of runs stays. The values must not be empty:
// an even count reads the element before the middle, which an empty list does not have. {3, 1, 2}
// gives 2, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each floor bounded by the figure of its own run.
std::vector<double> boundedFloors(const std::vector<double>& figures, std::vector<double> floors)
{
    // Noise can make a floor slower than the run it belongs to; it is then cut to that run.
    // Figures {5, 7} with floors {6, 3, 9} give {5, 3}: 6 is cut to 5, 3 stays, and 9 has no
    // figure and is dropped below.
    for (size_t run = 0; run < floors.size() && run < figures.size(); ++run)
        floors[run] = std::min(floors[run], figures[run]);
    floors.resize(std::min(floors.size(), figures.size()));
    return floors;
}

}

// Element n of both lists must come from the same run, as the bounding pairs them by index.
// Figures {10, 12, 11} with floors {2, 13, 3} become floors {2, 12, 3}, and the result is 11 with
// a floor of 3.
PairedMedians pairedMedians(const std::vector<double>& figures, const std::vector<double>& floors)
{
    // median needs at least one value, so no figures means an empty result, and no floors means a
    // floor of 0.
    if (figures.empty())
        return {};
    // Bounded run by run, the floors are each at most their figure, and so is their median.
    const auto bounded = boundedFloors(figures, floors);
    return { median(figures), bounded.empty() ? 0 : median(bounded) };
}

// Lays out from the window when the view is in one, so that the views around the screen are
// settled too; a view outside a window lays out only itself and what it holds.
void layOut(ui::ViewController& screen)
{
    auto view = screen.view();
    if (auto window = view->window())
        window->layoutIfNeeded();
    else
        view->layoutIfNeeded();
}

// A measured figure reads "name: 12.346 ms (detail)" for 12.3456, without the parentheses when
// there is no detail. An unmeasured one reads "name: skipped, " and its reason, so whoever leaves
// out the milliseconds should fill the detail.
std::string Figure::line(const std::string& name) const
{
    if (!milliseconds)
        return name + ": skipped, " + detail;
    // The joined detail is a temporary that lives until the end of this whole expression, which is
    // long enough for format to read its characters. Moving the c_str() pointer to a variable of
    // its own would leave it dangling.
    return base::Text::format("%s: %.3f ms%s", name.c_str(), *milliseconds, detail.empty() ? "" : (" (" + detail + ")").c_str());
}

// Processor time of the calling thread alone: sleeping in the run loop and work on other threads
// add nothing. Only the difference of two readings taken on the same thread means anything.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

namespace {

// The decoded pictures a view and its subviews show, each once.
void collectPictures(const ui::View& view, const std::set<const ui::View*>& skipped, std::set<const ui::Image*>& counted,
    uint64_t& bytes)
{
    // A skipped view ends the walk for everything under it as well, not just for itself.
    if (skipped.count(&view))
        return;
    // Pictures are told apart by address: the insert succeeds only the first time, so one picture
    // shown by ten views adds its bytes once. `counted` is carried over from call to call, and
    // whichever walk meets a picture first gets it.
    auto count = [&](const std::shared_ptr<ui::Image>& image) {
        if (image && counted.insert(image.get()).second)
            bytes += image->pixels().size();
    };
    if (const auto* imageView = dynamic_cast<const ui::ImageView*>(&view))
        count(imageView->currentImage());
    else if (const auto* button = dynamic_cast<const ui::Button*>(&view))
        count(button->currentImage());
    for (const auto& subview : view.subviews())
        collectPictures(*subview, skipped, counted, bytes);
}

// Units of 1024 * 1024 bytes: 3145728 bytes are 3.0.
double megabytes(uint64_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

}

// Splits the memory in use among its holders without counting a picture twice. The order matters:
// `counted` fills up with the pictures of the screen shown, then with those beneath, and is handed
// to the cache and the artwork last. The part of the media engine is not filled in here.
FootprintParts footprintParts(const ui::Window* window)
{
    FootprintParts parts;
    std::set<const ui::Image*> counted;
    if (window) {
        const auto beneath = wholescreen::screensBeneath(*window);
        // The window is walked without the screens beneath it, so a picture used both on top and
        // beneath counts as shown.
        collectPictures(*window, beneath, counted, parts.picturesShown);
        // These roots are themselves in `beneath`, so the walk gets an empty skip set; passing
        // `beneath` again would end it at once and count nothing.
        for (const auto* root : beneath)
            collectPictures(*root, {}, counted, parts.picturesBeneath);
    }
    // The cache and the artwork hold pictures the screens show too: only the rest counts here.
    parts.imageCache = ui::ImageCache::shared().memoryCost(counted);
    parts.artwork = ui::Image::namedPixelBytes(counted);
    const uint64_t named = parts.picturesShown + parts.picturesBeneath + parts.imageCache + parts.artwork;
    const uint64_t live = ui::Image::liveBytes();
    // The sizes are unsigned, so the subtraction is capped: with 50 live and 60 named the result
    // is 0 rather than a huge wrapped number. With 80 live and 60 named it is 20.
    parts.picturesElsewhere = live - std::min(live, named);
    parts.textEngine = ui::TextMeasurer::current().cachedBytes();
    parts.database = SqlDatabase::memoryInUse();
    parts.network = net::HttpTransport::bufferedBytes();
    return parts;
}

// Returns two lines, the footprint and the resident size. The notes in parentheses are added only
// where there is something to say: a moment for the peak, values at main's entry that are not
// negative, and a reading at the end. Without `end` the parts are not printed at all.
std::vector<std::string> footprintLines(const base::FootprintSampler& sampler, const ProcessStart& start,
    const std::optional<base::MemoryUse>& end, const FootprintParts& parts)
{
    std::string footprint = base::Text::format("footprint: peak %.1f MB of anonymous pages, shared memory and swap", megabytes(sampler.peakFootprintBytes()));
    std::vector<std::string> notes;
    if (const auto moment = sampler.peakMoment(); !moment.empty())
        notes.push_back("reached " + moment);
    if (start.footprintMegabytes >= 0)
        notes.push_back(base::Text::format("at main's entry %.1f MB", start.footprintMegabytes));
    if (end) {
        const std::pair<const char*, uint64_t> named[] = {
            { "pictures of the screen shown", parts.picturesShown },
            { "of the screens beneath", parts.picturesBeneath },
            { "the image cache", parts.imageCache },
            { "the artwork", parts.artwork },
            { "other pictures", parts.picturesElsewhere },
            { "the text engine's caches", parts.textEngine },
            { "the database", parts.database },
            { "the network's buffers", parts.network },
            { "the media engine", parts.media },
        };
        std::string list;
        // The sum of the named parts, kept in bytes so that rounding to a tenth of a megabyte does
        // not add up in the rest.
        uint64_t sum = 0;
        for (const auto& [name, bytes] : named) {
            list += base::Text::format("%s%s %.1f MB", list.empty() ? "" : ", ", name, megabytes(bytes));
            sum += bytes;
        }
        const uint64_t total = end->footprintBytes();
        // The rest is what the process holds beyond the named parts: a total of 100 MB with 80 MB
        // named leaves 20 MB. The parts are counted separately from the total and may exceed it,
        // and the rest is then shown as 0.
        notes.push_back(base::Text::format("at the end %.1f MB: %s; the rest %.1f MB", megabytes(total), list.c_str(),
            megabytes(total - std::min(total, sum))));
    }
    std::string joined;
    for (const auto& note : notes)
        joined += (joined.empty() ? "" : "; ") + note;
    if (!joined.empty())
        footprint += " (" + joined + ")";
    std::string resident = base::Text::format("resident size: peak %.1f MB, clean pages of files the system may drop included",
        megabytes(sampler.peakResidentBytes()));
    if (start.residentMegabytes >= 0)
        resident += base::Text::format(" (at main's entry %.1f MB)", start.residentMegabytes);
    return { footprint, resident };
}

// Fills in what can be read and leaves the other fields at their defaults: the age of the process
// from /proc, then its memory at this moment. It describes main's entry only if it is called
// there, before other work takes memory.
ProcessStart processStart()
{
    ProcessStart start;
    // Field 22 of /proc/self/stat: the start in clock ticks after boot; the command name in
    // field 2 may hold blanks, so fields are counted after its closing parenthesis.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Searched from the end, because the command name may itself hold a closing parenthesis.
    const auto close = text.rfind(')');
    timespec boot {};
    const long ticks = sysconf(_SC_CLK_TCK);
    if (close != std::string::npos && ticks > 0 && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
        std::istringstream fields(text.substr(close + 1));
        std::string field;
        // The first field after the parenthesis is field 3, so counting starts at 3 and the loop
        // stops early if the text runs out.
        for (int index = 3; index <= 22 && fields >> field; ++index) {
            if (index == 22) {
                // Ticks become seconds after boot: 250000 ticks at 100 a second are 2500 s. If the
                // boot clock reads 2503.2 s, the process is 3.2 s old. CLOCK_BOOTTIME counts from
                // boot with suspended time included, and the start is rounded to a tick, so the
                // difference is held at 0 or above.
                const double started = std::strtod(field.c_str(), nullptr) / double(ticks);
                start.secondsSinceStart = std::max(0.0, double(boot.tv_sec) + double(boot.tv_nsec) / 1e9 - started);
            }
        }
    }
    if (const auto use = base::MemoryUse::now()) {
        start.residentMegabytes = megabytes(use->residentBytes);
        start.footprintMegabytes = megabytes(use->footprintBytes());
    }
    return start;
}

// One opening as a reader would see it, in real time with the wait for the stored copy included.
// The screen is popped again whatever happened, and nothing is returned when no article page
// showed.
std::optional<Opening> openStoredArticle(ui::NavigationController& navigation, const StoredArticle& article)
{
    // The first article ever opened lays the pinch guide over the window; a measurement leaves
    // the reader's first opening as it was.
    auto& defaults = base::UserDefaults::standard();
    const bool guideShown = !defaults.object(ArticleFont::kGuideShownKey).isNull();

    // Kept so that the stack can be put back to exactly this screen.
    const auto below = navigation.topViewController();
    const auto start = Clock::now();
    auto screen = std::make_shared<NewsDetailViewController>();
    screen->inputs = { .strId = article.id, .funcString = article.func };
    screen->setHidesBottomBarWhenPushed(true);
    navigation.pushViewController(screen, false);
    layOut(*screen);
    // The stored copy is read aside and shown in a later turn, before the server is asked.
    (void)base::RunLoop::main().runUntil([&screen] { return !screen->loader()->readingStoredCopy(); }, 10);
    // The second layout places what the stored copy brought; the first one ran with the article
    // still being read. Both belong to the time measured.
    layOut(*screen);
    const double seconds = secondsSince(start);
    // A drag-back started and given up at once: what it costs is the picture of the screen beneath.
    std::optional<double> dragStartSeconds;
    // Only this kind of navigation controller has the drag-back; with another one the opening
    // carries no drag start. The clock stops before removeBkView, so clearing up after the drag is
    // not part of the cost.
    if (auto* dragBack = dynamic_cast<MLNavigationController*>(&navigation)) {
        const auto dragStart = Clock::now();
        dragBack->prepareToAnimated();
        dragStartSeconds = secondsSince(dragStart);
        dragBack->removeBkView();
    }
    // The server was asked only as the stored copy showed: what shows is the stored copy.
    const bool shown = screen->ndUnit() && screen->tableview && screen->tableview->numberOfSections() > 0;

    // The guide lies over the window and not in the screen, so it is taken away here, before the
    // pop.
    if (screen->pinGuideView) {
        screen->pinGuideView->removeFromSuperview();
        screen->pinGuideView = nullptr;
    }
    // The key goes only if it was absent before. A reader who has already seen the guide keeps the
    // mark.
    if (!guideShown)
        defaults.remove(ArticleFont::kGuideShownKey);
    // Popped before the result is judged, so a failed opening leaves the stack as it was found
    // too.
    navigation.popToViewController(below, false);
    if (!shown)
        return std::nullopt;
    Opening opening { seconds * 1000, std::nullopt };
    if (dragStartSeconds)
        opening.dragStartMilliseconds = *dragStartSeconds * 1000;
    return opening;
}

// Runs the opening `runs` times, each followed at once by its floors, so that both meet the
// machine in the same state. `runs` should be at least 1: without a run there is no time to take a
// median of.
OpeningFigures storedArticleFigures(ui::NavigationController& navigation, const StoredArticle& article, int runs)
{
    std::vector<double> times;
    std::vector<double> floors;
    std::vector<double> dragStarts;
    std::vector<double> blanks;
    // The drag-back draws the screen beneath in the pixels it kept from the last one: its floor
    // draws nothing in a picture of the same size kept the same way (made transparent again).
    const auto kept = ui::Renderer::draw(ui::Screen::main().bounds().size, ui::Screen::main().scale(), [](ui::Painter&) { });
    for (int run = 0; run < runs; ++run) {
        auto opening = openStoredArticle(navigation, article);
        // One failed opening gives up the whole figure, as a median over fewer runs than the text
        // names would mislead.
        if (!opening)
            return { { std::nullopt, "the stored copy of " + article.func + " " + article.id + " showed no article page" }, std::nullopt };
        times.push_back(opening->milliseconds);
        // The floors right after, at the same moment: the stored copy read from the database and
        // parsed, without a screen; the kept picture drawn again with nothing in it.
        auto start = Clock::now();
        (void)storedAsArticlePage(article);
        floors.push_back(secondsSince(start) * 1000);
        if (opening->dragStartMilliseconds) {
            dragStarts.push_back(*opening->dragStartMilliseconds);
            // `start` is used again for the second floor, so it must be set anew after the first
            // one is recorded.
            start = Clock::now();
            (void)ui::Renderer::redraw(*kept, [](ui::Painter&) { });
            blanks.push_back(secondsSince(start) * 1000);
        }
    }
    const std::string what = base::Text::format("%s %s, the stored copy, median of %d", article.func.c_str(), article.id.c_str(), runs);
    const auto opening = pairedMedians(times, floors);
    OpeningFigures figures { { opening.figure, what + base::Text::format("; floor, reading and parsing the stored copy: %.3f ms", opening.floor) },
        std::nullopt };
    // The drag-back figure is given only if every run had one. `blanks` grows together with
    // `dragStarts`, so the pairs stay run by run.
    if (dragStarts.size() == times.size()) {
        const auto dragStart = pairedMedians(dragStarts, blanks);
        figures.dragStart = Figure { dragStart.figure,
            what + base::Text::format(", drawing the screen beneath in its kept picture; floor, that picture drawn with nothing in it: %.3f ms",
                       dragStart.floor) };
    }
    return figures;
}

// Scrolls from the top to `end` and returns the main thread's seconds for each step, letting the
// loop go idle after every move so that the work a step causes falls into that step. An `end` of
// 10 with a stride of 4 gives steps at 0, 4 and 8. The stride must be above 0 or the loop never
// ends. `decodes`, if given, gets one count per step.
std::vector<double> scrollPass(ui::ScrollView& view, base::RunLoop& loop, double end, double stride, std::vector<uint64_t>* decodes)
{
    std::vector<double> steps;
    for (double y = 0; y <= end; y += stride) {
        // A running counter is read before and after the step, and the difference is the step's
        // own share.
        const uint64_t decoded = ui::imageDecodes();
        const double start = threadSeconds();
        view.setContentOffset({ 0, y });
        loop.runUntilIdle();
        steps.push_back(threadSeconds() - start);
        if (decodes)
            decodes->push_back(ui::imageDecodes() - decoded);
    }
    // The way back to the top is left out of the steps. Callers that want the earlier offset must
    // put it back themselves.
    view.setContentOffset({ 0, 0 });
    loop.runUntilIdle();
    return steps;
}

// The last offset of a pass, in points. Content 1200 high in a view of 800 ends at 400, and
// content of 20000 is cut at 8000 to bound the length of a pass. Content shorter than the view
// gives a negative end, which scrollFigure takes as not scrolling.
double scrollEnd(const ui::ScrollView& view)
{
    constexpr double kLimit = 8000;
    return std::min(kLimit, view.contentSize().height - view.bounds().height());
}

namespace {

// The mean step of a pass down `view` in 4-pt steps as far as scrollEnd, with the worst step and
// the floor; `view` is put back where it was. None, for the reason `fits`, when it does not scroll.
Figure scrollFigure(ui::ScrollView& view, base::RunLoop& loop, const std::string& fits)
{
    constexpr double kStride = 4;
    const double end = scrollEnd(view);
    // At least one full stride is needed. Past this point the pass has two steps or more, so the
    // means and the worst steps below are never taken from an empty list.
    if (end < kStride)
        return { std::nullopt, fits };
    // scrollPass leaves the view at the top, so the offset is remembered before it runs.
    const ui::Point offset = view.contentOffset();
    std::vector<uint64_t> decodes;
    const auto steps = scrollPass(view, loop, end, kStride, &decodes);
    // The floor: as many steps that leave the view where it is, each paired with a step of the
    // pass, whose work (a turn of the main loop) it is a part of.
    std::vector<double> still;
    // The view already stands at the top here, so setting the same offset again moves nothing, and
    // what remains is the cost of the call and of a turn of the loop.
    for (size_t step = 0; step < steps.size(); ++step) {
        const double start = threadSeconds();
        view.setContentOffset({ 0, 0 });
        loop.runUntilIdle();
        still.push_back(threadSeconds() - start);
    }
    view.setContentOffset(offset);
    loop.runUntilIdle();
    still = boundedFloors(steps, std::move(still));
    const auto mean = [](const std::vector<double>& values) {
        double total = 0;
        for (double value : values)
            total += value;
        return total / double(values.size());
    };
    const auto worst = std::max_element(steps.begin(), steps.end());
    // The index of the worst step gives its offset: step 5 times 4 pt is 20 pt. The same index
    // finds the pictures decoded in that step.
    const size_t at = size_t(worst - steps.begin());
    uint64_t decoded = 0;
    for (uint64_t count : decodes)
        decoded += count;
    return { mean(steps) * 1000,
        base::Text::format("the main thread's work, mean of %zu steps of %.0f pt, the worst %.3f ms at %.0f pt with %llu pictures decoded in it, %llu in all; "
                           "floor, as many steps that move nothing: mean %.3f ms, the worst %.3f ms",
            steps.size(), kStride, *worst * 1000, double(at) * kStride, (unsigned long long)decodes[at], (unsigned long long)decoded,
            mean(still) * 1000, *std::max_element(still.begin(), still.end()) * 1000) };
}

}

// Both ways of not being measurable, no rows and too few to scroll, come back as a skipped figure
// with its reason.
Figure scrollStepFigure(HomeTableViewController& list, base::RunLoop& loop)
{
    if (!list.tableView || list.listArray.empty())
        return { std::nullopt, "the list shows no rows" };
    return scrollFigure(*list.tableView, loop, "the list's rows fit on the screen");
}

// The same pass as for the home list, over the paper's page view, so the two figures can be
// compared.
Figure paperScrollStepFigure(PaperHomeViewController& paper, base::RunLoop& loop)
{
    auto pages = paperviews::pageView(paper);
    if (!pages || paper.paperArray().empty())
        return { std::nullopt, "the page view shows no pages" };
    return scrollFigure(*pages, loop, "the page view's pages fit on the screen");
}

// Brings the app to rest so that left-over work does not fall into the next measurement. It blocks
// the calling thread while the workers finish, and it runs the loop, so any task posted there is
// carried out inside this call.
void drainPendingWork(base::RunLoop& loop)
{
    auto& shared = base::ProcessContext::current().service<base::BackgroundQueue>();
    // Work on a worker may post more to the loop, and the loop's work may queue more there.
    for (int round = 0; round < 3; ++round) {
        loop.runUntilIdle();
        ui::pictureDecodingQueue().waitUntilIdle();
        shared.waitUntilIdle();
        ui::Application::shared().waitUntilMemoryGivenBack();
    }
    // The workers of the third round may have posted to the loop, and this last turn takes that
    // in.
    loop.runUntilIdle();
}

namespace {

// The window's frame drawn whole now, as the screen's next frame would be: the main thread's
// processor time, and in `real` the real time it took; none without a window.
double frameSeconds(double* real = nullptr)
{
    // The windows are drawn in full and the result is dropped; nothing reaches the screen. Both
    // clocks run over the same drawing, so real time well above the processor time means the
    // thread was waiting.
    const auto& windows = ui::Application::shared().windows();
    const double start = threadSeconds();
    const auto realStart = Clock::now();
    for (const auto& window : windows) {
        (void)ui::Renderer::draw(window->bounds().size, ui::Screen::main().scale(),
            [&window](ui::Painter& painter) { ui::Renderer::render(*window, painter); });
    }
    if (real)
        *real = secondsSince(realStart);
    return threadSeconds() - start;
}

}

// Sends the app a real memory warning, so what the app lets go on a warning is gone afterwards.
// The steps depend on their order: a frame with everything still held, an empty turn, the warning,
// the first frame after it, the rest, and a frame after that.
WarningCost memoryWarningCost(base::RunLoop& loop)
{
    WarningCost cost;
    drainPendingWork(loop);
    cost.plainFrame = frameSeconds() * 1000;
    // A turn that does nothing and then the warning's, each a task posted to the idle loop and run:
    // the warning's turn is the same work with the warning in it.
    double start = threadSeconds();
    // Posted and run just as the warning is below, so that posting and turning the loop are in
    // both figures.
    loop.post([] { });
    loop.runUntilIdle();
    cost.idleTurn = (threadSeconds() - start) * 1000;

    double warned = 0;
    start = threadSeconds();
    // The time is read inside the task as soon as the warning returns, which parts its own turn
    // from the turns it left. With a start at 1.000 s, `warned` at 1.004 and the end at 1.010, the
    // turn is 4 ms and the rest 6 ms.
    loop.post([&warned] {
        ui::Application::shared().didReceiveMemoryWarning();
        warned = threadSeconds();
    });
    loop.runUntilIdle();
    const double end = threadSeconds();
    cost.turn = (warned - start) * 1000;
    cost.after = (end - warned) * 1000;
    // The empty turn is the floor of the warning's turn, so noise must not lift it above that.
    cost.idleTurn = std::min(cost.idleTurn, cost.turn);
    double real = 0;
    // Drawn before the loop runs again, so this frame pays for whatever the warning let go and
    // drawing needs back.
    cost.frame = frameSeconds(&real) * 1000;
    cost.realFrame = real * 1000;
    // The app rests: the fonts go, and the screens load theirs again, one a turn.
    start = threadSeconds();
    (void)loop.runUntil([] { return !ui::Application::shared().fontsAwaitRest(); }, 10);
    // Takes in what the last turn of the wait left. Sleeping while waiting for the rest costs no
    // processor time, so the figure holds only the work done.
    loop.runUntilIdle();
    cost.atRest = (threadSeconds() - start) * 1000;
    cost.frameAfterRest = frameSeconds() * 1000;
    // What the warning handed to workers ends before the next figure is taken.
    drainPendingWork(loop);
    return cost;
}

// Picks one whole run, the middle one by its total, so that the parts printed belong together and
// add up; medians taken part by part would mix runs. `runs` must be at least 1, as `costs` is
// indexed without a check.
Figure memoryWarningFigure(base::RunLoop& loop, int runs)
{
    std::vector<WarningCost> costs;
    for (int run = 0; run < runs; ++run)
        costs.push_back(memoryWarningCost(loop));
    std::sort(costs.begin(), costs.end(), [](const WarningCost& a, const WarningCost& b) { return a.milliseconds() < b.milliseconds(); });
    // With an even count this is the upper of the two middle runs: of 4 runs, index 2 is the third
    // cheapest.
    const WarningCost& middle = costs[costs.size() / 2];
    return { middle.milliseconds(),
        base::Text::format("the main thread's work, median of %d: the warning's turn %.3f ms and the turns it left %.3f ms; a turn that "
                           "does nothing: %.3f ms; apart, the next frame %.3f ms (%.3f ms of real time, the heap given back meanwhile), "
                           "a frame just before the warning %.3f ms; once the app rests, the fonts let go and the screens' fonts loaded "
                           "again %.3f ms, and the next frame %.3f ms",
            runs, middle.turn, middle.after, middle.idleTurn, middle.frame, middle.realFrame, middle.plainFrame, middle.atRest,
            middle.frameAfterRest) };
}

// Prefers the day of a paper screen that is open, if that day has stored pages, and otherwise
// takes the stored row with the highest rowid. Nothing is returned when no row names a day.
std::optional<std::string> storedPaperDay(const AppDelegate* app)
{
    auto& database = DataBaseOperations::shareInst();
    for (const auto& paper : stackedScreens<PaperHomeViewController>(app)) {
        // A screen without a loader gives an empty day, which the next check passes over. The
        // reference keeps the chosen string alive to the end of this round.
        const std::string& day = paper->loader() ? paper->loader()->showTime() : std::string();
        if (!day.empty() && !database.getPaperListInfoAction(day).empty())
            return day;
    }
    std::optional<std::string> last;
    (void)database.inDatabase([&last](SqlDatabase& db) {
        (void)db.executeQuery("select showtime from PaperListInfo where showtime is not null and showtime != '' order by rowid desc limit 1", {},
            [&last](const SqlRow& row) { last = row.stringForColumn("showtime"); });
    });
    return last;
}

// Pushes the paper screen and leaves it on the stack; the caller must pop it. The time is the main
// thread's processor time, so the sleep while the background queue reads does not count.
PaperOpening openPaperDay(ui::NavigationController& navigation, const std::string& day)
{
    const double start = threadSeconds();
    auto screen = std::make_shared<PaperHomeViewController>();
    navigation.pushViewController(screen, false);
    (void)screen->view();
    screen->getDataAction_refresh(day, false);
    // The stored copy is read on the background queue and drawn on the main loop, the server's
    // answer read behind it; the main thread sleeps through the reading.
    (void)base::RunLoop::main().runUntil([&screen] { return !screen->loader()->readingStoredDay(); }, 10);
    layOut(*screen);
    PaperOpening opening { screen, (threadSeconds() - start) * 1000, false };
    const auto& pages = screen->paperArray();
    // The pages count as the stored copy only if the first one is of the day asked for, its view
    // has been made, and the loader still waits for the server. Once the server has answered, the
    // pages may be the server's, and the time would include drawing them.
    opening.storedCopyShown = !pages.empty() && pages.front()->showTime == day && paperviews::pageContainer(*screen, 0)
        && screen->loader()->reloading();
    return opening;
}

// Opens the day up to three times until the stored copy is seen alone, and gives the time of that
// opening only.
std::optional<double> openStoredPaper(ui::NavigationController& navigation, const std::string& day)
{
    // The server's answer may be heard in the same turn of the main loop as the stored copy, its
    // pages drawn over it before the opening is measured: it is opened again then.
    constexpr int kTries = 3;
    const auto below = navigation.topViewController();
    for (int tried = 0; tried < kTries; ++tried) {
        const PaperOpening opening = openPaperDay(navigation, day);
        // The screen is popped before the result is read; `opening` holds it, so its pages and
        // loader can still be asked.
        navigation.popToViewController(below, false);
        if (opening.storedCopyShown)
            return opening.milliseconds;
        const auto& pages = opening.screen->paperArray();
        // The right day is there but the loader has finished: the answer came along with the
        // stored copy, and another try may separate them. With any other failure a new try is not
        // worth making, and the loop ends.
        const bool answeredAlong = !pages.empty() && pages.front()->showTime == day && !opening.screen->loader()->reloading();
        if (!answeredAlong)
            break;
    }
    return std::nullopt;
}

// The opening and the reading are timed in separate loops and on different clocks: processor time
// for the first, real time for the second. They are shown side by side and must not be subtracted.
Figure storedPaperFigure(ui::NavigationController& navigation, const std::string& day, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        auto milliseconds = openStoredPaper(navigation, day);
        if (!milliseconds)
            return { std::nullopt, "the stored copy of " + day + " showed no pages" };
        times.push_back(*milliseconds);
    }
    // Apart: the day's pages and areas read, with nothing drawn. The opening leaves that to the
    // background queue, so it is no part of the figure and no floor of it.
    std::vector<double> readings;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        (void)PaperIssueReader::readStored(day);
        readings.push_back(secondsSince(start) * 1000);
    }
    return { median(times),
        base::Text::format("%s, the stored copy, the main thread's processor time, the wait for its reading not counted, median of %d; "
                           "apart, the reading of the stored pages and areas, which the background queue does: %.3f ms",
            day.c_str(), runs, median(readings)) };
}

// Opens the day and waits until the server's answer or the time limit, so that a scroll measured
// afterwards is not disturbed by pages arriving. On success the screen stays on the stack for the
// caller to pop; without pages it is popped here and null is returned.
std::shared_ptr<PaperHomeViewController> settledPaper(ui::NavigationController& navigation, const std::string& day, base::RunLoop& loop,
    double limitSeconds)
{
    const auto below = navigation.topViewController();
    auto paper = openPaperDay(navigation, day).screen;
    (void)loop.runUntil([&paper] { return !paper->loader()->reloading(); }, limitSeconds);
    // The pull-down header slides back to rest once the answer came.
    (void)loop.runUntil([] { return false; }, RivoRefreshView::FinishInsetDuration + 0.05);
    // Running out of time is no failure in itself: stored pages are enough to go on with.
    if (paper->paperArray().empty()) {
        navigation.popToViewController(below, false);
        return nullptr;
    }
    return paper;
}

// Opens the topic of a row, waits for its answer and pops the page again. `failure` may be null;
// it is written only when nothing is returned. The two clocks give the work of the main thread and
// the real time the reader waited.
std::optional<TopicOpening> openTopic(ui::NavigationController& navigation, const std::shared_ptr<NewsUnit>& item, base::RunLoop& loop,
    std::string* failure, double limitSeconds)
{
    const auto below = navigation.topViewController();
    const auto started = Clock::now();
    const double start = threadSeconds();
    // A row may route to some other screen, or be null; both leave `page` empty, and nothing has
    // been pushed yet.
    auto page = item ? std::dynamic_pointer_cast<SpecialViewController>(ItemRouting::forItem(item, {}).screen) : nullptr;
    if (!page) {
        if (failure)
            *failure = "the row opens no topic page";
        return std::nullopt;
    }
    page->setHidesBottomBarWhenPushed(true);
    navigation.pushViewController(page, false);
    layOut(*page);
    // The topic shown, its failure view, or a gate's answer.
    const auto answered = [&page] {
        const auto& request = page->loader() ? page->loader()->request() : nullptr;
        // Any of the three ends the wait, a failure included, so a refused topic does not use up
        // the whole limit.
        return !page->stitle().empty() || page->waitesr || (request && !request->errorLevel.empty());
    };
    const bool came = loop.runUntil(answered, limitSeconds);
    layOut(*page);
    // Taken before the checks and the pop, so neither is part of the opening.
    const TopicOpening opening { (threadSeconds() - start) * 1000, secondsSince(started) };
    // A title alone ends the wait but does not make a topic shown: there must be blocks, and the
    // table must have sections for them.
    const bool shown = !page->sectionArray().empty() && page->tableView && page->tableView->numberOfSections() > 0;
    if (!shown && failure) {
        const auto& request = page->loader() ? page->loader()->request() : nullptr;
        *failure = !came                                  ? base::Text::format("no answer in %.0f s", limitSeconds)
            : page->waitesr                               ? "the failure view: " + page->waitesr->errLabel()->text()
            : request && !request->errorLevel.empty() ? "the server answered " + request->errorLevel
                                                          : "no blocks";
    }
    navigation.popToViewController(below, false);
    if (!shown)
        return std::nullopt;
    return opening;
}

// Each run asks for the topic anew and is followed by its floor: the loop turned for the same real
// time with nothing opened, which catches timers and other work that would have run anyway. An
// opening of 0.8 s is paired with 0.8 s of turning. The first failure ends the figure with its
// reason.
Figure topicFigure(ui::NavigationController& navigation, const std::shared_ptr<NewsUnit>& item, base::RunLoop& loop, int runs)
{
    std::vector<double> times;
    std::vector<double> waits;
    std::vector<double> floors;
    for (int run = 0; run < runs; ++run) {
        std::string failure;
        auto opening = openTopic(navigation, item, loop, &failure);
        if (!opening)
            return { std::nullopt, "topic " + item->funcstr + " showed no blocks: " + failure };
        times.push_back(opening->milliseconds);
        waits.push_back(opening->seconds);
        // The floor, right after: the main loop turned as long with nothing opened.
        const double start = threadSeconds();
        (void)loop.runUntil([] { return false; }, opening->seconds);
        floors.push_back((threadSeconds() - start) * 1000);
    }
    const auto opening = pairedMedians(times, floors);
    return { opening.figure,
        base::Text::format("topic %s, the main thread's processor time, the wait for the server's reply not counted, median of %d "
                           "taking %.1f ms in real time; floor, the main thread's processor time over as long a turn of the main loop "
                           "with nothing opened: %.3f ms",
            item->funcstr.c_str(), runs, median(waits) * 1000, opening.floor) };
}

// Looks for a topic in two places: the topic pages already open, then the rows of the home lists.
// Null means neither has one.
std::shared_ptr<NewsUnit> listedTopic(const AppDelegate* app)
{
    for (const auto& page : stackedScreens<SpecialViewController>(app)) {
        if (!page->newsunit || page->newsunit->funcstr.empty())
            continue;
        // A page opened by an address holds a row that names the topic only: opened again, it
        // must read as a topic row.
        auto topic = std::make_shared<NewsUnit>(*page->newsunit);
        // Set on a copy, so the row held by the open page keeps its own func.
        topic->func = "zt";
        return topic;
    }
    auto home = app ? std::dynamic_pointer_cast<HomeViewController>(app->homeScreen()) : nullptr;
    if (!home)
        return nullptr;
    // The selected list goes first, so a topic the reader can see is preferred. It comes up again
    // among all pages, which costs a second look but changes no result; it may be null, which the
    // loop passes over.
    std::vector<std::shared_ptr<HomeTableViewController>> lists { homeSelectedList(app) };
    lists.insert(lists.end(), home->scrollPages.begin(), home->scrollPages.end());
    for (const auto& list : lists) {
        if (!list)
            continue;
        for (const auto& row : list->listArray) {
            auto* item = std::get_if<std::shared_ptr<NewsUnit>>(&row);
            // Rows can hold other kinds of item, for which get_if gives null. A topic also needs a
            // funcstr to be opened by, and navigation rows are left out.
            if (item && *item && (*item)->func == "zt" && !(*item)->isNav && !(*item)->funcstr.empty())
                return *item;
        }
    }
    return nullptr;
}

// The list of the selected tab of the home, or of tab 0 when there is no bar to ask. Null when the
// app or its home screen is missing.
std::shared_ptr<HomeTableViewController> homeSelectedList(const AppDelegate* app)
{
    auto home = app ? std::dynamic_pointer_cast<HomeViewController>(app->homeScreen()) : nullptr;
    if (!home)
        return nullptr;
    return home->page(size_t(home->topscrview ? home->topscrview->selectedIndex : 0));
}

// Takes the figures one after another on the main loop and returns a line for each, skipped ones
// included. The memory warning comes last because it empties what the other figures would
// otherwise find in memory.
std::vector<std::string> report(const std::shared_ptr<AppDelegate>& app)
{
    auto& loop = base::RunLoop::main();
    // Each figure starts from what the walk left done, and says when a memory warning fell inside it.
    std::vector<std::string> warned;
    // Each call adds exactly one entry to `warned`, empty when no warning came. The return below
    // picks them by position: 0 the article, 1 the home list, 2 the paper's opening, 3 its
    // scrolling, 4 the topic, 5 the warning. A new call in between shifts those after it.
    auto measured = [&loop, &warned](const std::function<void()>& measure) {
        drainPendingWork(loop);
        const uint64_t before = ui::Application::shared().memoryWarningCount();
        measure();
        const uint64_t during = ui::Application::shared().memoryWarningCount() - before;
        warned.push_back(during == 0 ? "" : base::Text::format(" [%llu memory warning%s fell inside it]", (unsigned long long)during,
                                                   during == 1 ? "" : "s"));
    };

    OpeningFigures article { { std::nullopt, "no article is stored" }, std::nullopt };
    auto navigation = app ? app->homeNavigationController() : nullptr;
    measured([&] {
        if (!navigation) {
            article.opening.detail = "the app shows no home screen";
        } else {
            auto stored = storedArticles(app.get());
            if (!stored.empty())
                article = storedArticleFigures(*navigation, stored.front());
        }
    });
    // The drag start is measured during the article's opening, so it shares that entry of
    // `warned`.
    const Figure dragStart = article.dragStart.value_or(Figure { std::nullopt, "no article opened over the drag-back stack" });

    Figure scroll { std::nullopt, "the home shows no list" };
    measured([&] {
        if (auto list = homeSelectedList(app.get()))
            scroll = scrollStepFigure(*list, loop);
    });

    Figure paper { std::nullopt, navigation ? "no day of the printed paper is stored" : "the app shows no home screen" };
    // Copied while `paper` still holds only its reason, so both lines give the same one when there
    // is no day to open.
    Figure paperScroll = paper;
    auto day = navigation ? storedPaperDay(app.get()) : std::nullopt;
    measured([&] {
        if (day)
            paper = storedPaperFigure(*navigation, *day);
    });
    std::shared_ptr<PaperHomeViewController> settled;
    // Remembered before settledPaper pushes its screen, which stays on the stack until the scroll
    // is measured.
    const auto below = navigation ? navigation->topViewController() : nullptr;
    // Done outside `measured`, so loading the paper is neither timed nor blamed for a memory
    // warning; the drain at the start of the next call settles what it left.
    if (day && !(settled = settledPaper(*navigation, *day, loop)))
        paperScroll.detail = "the printed paper of " + *day + " showed no pages";
    // Called even without a paper, so that the entries of `warned` keep their positions.
    measured([&] {
        if (settled)
            paperScroll = paperScrollStepFigure(*settled, loop);
    });
    // A settled paper exists only if there was a navigation controller, so `navigation` needs no
    // check of its own here.
    if (settled)
        navigation->popToViewController(below, false);

    Figure topic { std::nullopt, navigation ? "no topic page is open and no home list shows a topic" : "the app shows no home screen" };
    measured([&] {
        if (auto item = navigation ? listedTopic(app.get()) : nullptr)
            topic = topicFigure(*navigation, item, loop);
    });

    Figure warning;
    measured([&] { warning = memoryWarningFigure(loop); });
    // This figure sends the warnings itself, so a note that they fell inside it would say nothing.
    warned.back().clear(); // its own

    // The lines are not in the order measured: the topic stands before the paper's scrolling,
    // hence entry 4 before entry 3.
    return { article.opening.line("opening the stored article and laying it out") + warned[0],
        dragStart.line("starting a drag-back from it") + warned[0], scroll.line("one scroll step of the home list") + warned[1],
        paper.line("opening the printed paper's stored day and laying it out") + warned[2],
        topic.line("opening a special topic and laying out its blocks") + warned[4],
        paperScroll.line("one scroll step of the printed paper's page view") + warned[3], warning.line("a memory warning") };
}

}
