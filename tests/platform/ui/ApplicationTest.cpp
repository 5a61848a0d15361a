#include "platform/ui/Application.h"

#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/gfx/PangoText.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/ApplicationNotifications.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/TestFiles.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace ui;

namespace {

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Keeps the main thread working through the rest check that `advance` reaches next: 60 ms of
// this thread's processor time, not real time, so that a busy machine does not make it rest.
void workThroughTheNextCheck(testsupport::TestProcess& process)
{
    process.loop().post([] {
        const double start = threadSeconds();
        volatile uint64_t spin = 0;
        while (threadSeconds() - start < 0.06)
            spin = spin + 1;
    });
}

// Counts the memory warnings it hears.
class WarnedController : public ViewController {
public:
    int warnings = 0;
    void didReceiveMemoryWarning() override { ++warnings; }
};

// A process whose named pictures come from its home's images folder.
class MemoryWarningFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        process.environment().resources = process.home();
        process.relaunch(testsupport::TestProcess::kDefaultWallTime);
    }
    std::filesystem::path images() const { return process.home() / "images"; }

    testsupport::TestProcess process;
};

}

TEST_F(MemoryWarningFixture, CallsEveryControllerOnScreenOnceAndPostsTheNotification)
{
    auto root = std::make_shared<WarnedController>();
    auto child = std::make_shared<WarnedController>();
    auto presented = std::make_shared<WarnedController>();
    auto elsewhere = std::make_shared<WarnedController>();
    root->addChildViewController(child);
    auto window = std::make_shared<Window>(Screen::main().bounds());
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    root->presentViewController(presented, false);
    process.runUntilIdle();
    ASSERT_EQ(child->presentedViewController(), presented) << "the child reaches its parent's presented controller too";
    auto hidden = std::make_shared<Window>(Screen::main().bounds());
    hidden->setRootViewController(elsewhere);

    int notifications = 0;
    auto owner = std::make_shared<int>();
    base::NotificationCenter::defaultCenter().addObserver(owner, ApplicationDidReceiveMemoryWarningNotification, nullptr,
        [&](const base::Notification&) { ++notifications; });

    Application::shared().didReceiveMemoryWarning();

    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(root->warnings, 1);
    EXPECT_EQ(child->warnings, 1);
    EXPECT_EQ(presented->warnings, 1);
    EXPECT_EQ(elsewhere->warnings, 0) << "a window not shown";
}

TEST_F(MemoryWarningFixture, EmptiesTheCachesOfWhatCanBeMadeAgainAndKeepsWhatIsInUse)
{
    auto& cache = ImageCache::shared();
    ASSERT_TRUE(cache.store("http://pics/a.png", Image::filled(Color::redColor(), { 4, 4 })));
    // 200 x 200 pixels: above an icon's size, so kept by name only while shown or recent.
    for (const char* name : { "shown", "recent" })
        testsupport::writeFile(images() / (std::string(name) + ".png"), Image::filled(Color::blueColor(), { 200, 200 })->pngData());
    auto shown = Image::named("shown");
    std::weak_ptr<Image> recent = Image::named("recent");
    ASSERT_FALSE(recent.expired());
    (void)TextMeasurer::current().sizeOfText("今日要闻", Font::systemFont(14), 100);
    ASSERT_GT(TextMeasurer::current().cachedCount(), 0u);

    Application::shared().didReceiveMemoryWarning();

    EXPECT_EQ(cache.memoryCost(), 0u);
    EXPECT_FALSE(cache.imageFromMemory("http://pics/a.png"));
    EXPECT_TRUE(cache.imageFromMemoryOrDisk("http://pics/a.png")) << "the disk store stays";
    EXPECT_EQ(Image::named("shown"), shown) << "a picture in use stays the answer to its name";
    EXPECT_TRUE(recent.expired());
    EXPECT_EQ(TextMeasurer::current().cachedCount(), 0u);
}

// The warning lets go of the text engine's fonts with the glyphs drawn in them, once the app rests
// (not while the main thread keeps working): Cairo finishes the scaled font text was drawn in
// once nothing lays text out with it. Then the screens' steps of loading their fonts again run,
// a step a turn, each again while it has more to do.
TEST_F(MemoryWarningFixture, LetsGoOfTheFontsTextWasDrawnInOnceTheAppRests)
{
    static cairo_user_data_key_t key;
    auto finished = std::make_shared<bool>(false);
    {
        cairo_surface_t* surface = ImageSurface::create(100, 40);
        cairo_t* cr = cairo_create(surface);
        auto context = PangoText::createContext();
        pango_cairo_update_context(cr, context.get());
        auto layout = PangoText::layoutText(context.get(), "今日要闻", Font::systemFont(23), 100);
        pango_cairo_show_layout(cr, layout.get());
        PangoLayoutRun* run = pango_layout_get_line_readonly(layout.get(), 0)->runs
            ? static_cast<PangoLayoutRun*>(pango_layout_get_line_readonly(layout.get(), 0)->runs->data)
            : nullptr;
        ASSERT_TRUE(run);
        cairo_scaled_font_set_user_data(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font)), &key,
            new std::shared_ptr<bool>(finished), [](void* data) {
                auto* flag = static_cast<std::shared_ptr<bool>*>(data);
                **flag = true;
                delete flag;
            });
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    EXPECT_FALSE(*finished) << "kept for the next text until a warning";

    std::vector<std::string> steps;
    int secondSteps = 0;
    auto& app = Application::shared();
    app.didReceiveMemoryWarning();
    app.loadAfterFontsGo([&] {
        steps.push_back("second, step " + std::to_string(++secondSteps));
        return secondSteps < 2;
    });
    app.didReceiveMemoryWarning(); // the last warning's steps hold
    app.loadAfterFontsGo([&] {
        steps.push_back("first");
        return false;
    });
    app.loadAfterFontsGo([&] {
        steps.push_back("second, step " + std::to_string(++secondSteps));
        return secondSteps < 2;
    });
    app.waitUntilMemoryGivenBack();
    EXPECT_FALSE(*finished) << "not in the warning's turn";
    EXPECT_TRUE(app.fontsAwaitRest());

    // A main thread busy through a check: the fonts stay.
    workThroughTheNextCheck(process);
    process.advance(0.25);
    app.waitUntilMemoryGivenBack();
    EXPECT_FALSE(*finished) << "the app worked through the last quarter of a second";
    EXPECT_TRUE(app.fontsAwaitRest());

    process.advance(0.25);
    process.runUntilIdle();
    app.waitUntilMemoryGivenBack();
    EXPECT_FALSE(app.fontsAwaitRest());
    EXPECT_TRUE(*finished);
    EXPECT_EQ(steps, (std::vector<std::string> { "first", "second, step 1", "second, step 2" }));
}
