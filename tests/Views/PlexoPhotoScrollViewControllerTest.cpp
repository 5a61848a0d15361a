/*
 * Drives the whole photo gallery through a real window, navigation stack and simulated touches, on
 * a clock that the tests advance themselves. The fixture builds the window and stack; open() then
 * creates a gallery over a fake data source, shows it and lets pending work finish. Tests act
 * through scrolling, taps or direct calls, and read the result from the gallery, its test
 * interface, the calls recorded by the source and the closing delegate. Plain galleries come
 * first, then group mode, whose fixture adds an opener and an article beneath the gallery.
 */
#include "News/Detail/WriteCommentView.h"
#include "Shell/App/AppDelegate.h"
#include "Shell/Base/AppState.h"
#include "Shell/Base/MLNavigationController.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "Views/PlexoPhotoView.h"
#include "platform/base/ProcessContext.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Image.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/PlexoPhotoScrollViewControllerTestApi.h"
#include "support/RecordingServices.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A colour of its own for each picture, held in memory, so that a page shows which one it has.
std::shared_ptr<ui::Image> pictureFor(int64_t index)
{
    // Red alone varies with the index; green and blue are the same for all pictures.
    return ui::Image::filled(ui::Color::fromRGB255(double(10 * index), 100, 200), { 320, 240 });
}

// The plain opener: only the two required answers.
struct Pictures : PlexoPhotoBrowserDataSource {
    // Kept apart from the image list, so a test can lower the reported count without touching the
    // pictures. It must not exceed the list's size, because imageAtIndex_photoView indexes the
    // list unchecked.
    int64_t count = 5;
    std::vector<std::shared_ptr<ui::Image>> images;

    explicit Pictures(int64_t n = 5)
        : count(n)
    {
        for (int64_t i = 0; i < n; ++i)
            images.push_back(pictureFor(i));
    }
    int64_t numberOfPhotos() override { return count; }
    // Hands over the stored pointer itself, so tests can tell which picture a page shows by
    // comparing pointers rather than pixels.
    void imageAtIndex_photoView(int64_t index, PlexoPhotoView& page) override { page.setImage(images[size_t(index)]); }
};

// The article's side of a picture group.
struct Group : Pictures {
    std::string title = "一组图片的标题";
    // The empty second caption is there for the layout that shows the page number alone.
    std::vector<std::string> captions { "第一张的说明", "", "第三张的说明" };
    int64_t comments = 12;
    // Each action appends one entry, so a single comparison checks which actions ran, how often
    // and in what order.
    std::vector<std::string> calls;

    Group()
        : Pictures(3)
    {
    }
    bool isCollectAction() override { return true; }
    bool isGoodAction() override { return false; }
    int64_t getCommentNum() override { return comments; }
    // The index can be −1 during the bounce before the first page; clamping it to 0 gives the
    // first caption instead of reading outside the list.
    std::string imageDescriptionAtIndex(int64_t index) override { return captions[size_t(std::max<int64_t>(index, 0))]; }
    std::string detailBigTitleAtIndex(int64_t) override { return title; }
    void doCommentAction() override { calls.push_back("comment"); }
    void doShareAction() override { calls.push_back("share"); }
    void doCollectAction() override { calls.push_back("collect"); }
    void doGoodAction() override { calls.push_back("good"); }
    void pushCommentViewAction() override { calls.push_back("comment page"); }
    void makeCommentAction(const std::string& text) override { calls.push_back("post " + text); }
};

// Records the close request and does nothing else, so the gallery stays on the stack after
// goback() or a closing tap.
struct Closer : PlexoPhotoScrollViewControllerDelegate {
    int calls = 0;
    // Starts at −2 because −1 is a real answer, the bounce before the first page.
    int32_t index = -2;
    std::shared_ptr<ui::ImageView> imageView;
    void photoDidClicked_photoIndex_fakeImgView(PlexoPhotoScrollViewController&, int32_t i,
        const std::shared_ptr<ui::ImageView>& view) override
    {
        ++calls;
        index = i;
        imageView = view;
    }
};

// How the opener shows the gallery.
struct Flags {
    // Group mode replaces the plain gallery's close-on-tap with a title panel, a caption sheet and
    // an action bar.
    bool group = false;
    bool local = false;
    // Chooses both the gallery's isPresentShow flag and how open() shows it: presented over the
    // navigation controller, or pushed onto its stack.
    bool presented = false;
};

// Members are constructed in the order declared and destroyed in reverse. The process and services
// therefore exist before any view and outlive them all, and the window is ready when the touch
// driver takes it.
struct GalleryTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::RecordingServices services;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::ViewController> home = std::make_shared<ui::ViewController>();
    std::shared_ptr<MLNavigationController> navigation = std::make_shared<MLNavigationController>(home);
    std::shared_ptr<Closer> closer = std::make_shared<Closer>();
    std::shared_ptr<PlexoPhotoScrollViewController> gallery;
    // Touch points are in window coordinates on a 320 by 568 screen.
    testsupport::TouchDriver touches { window };

    // System 6.1 by default: no status strip, the bars start at the top.
    explicit GalleryTest(testsupport::TestProcess::Environment environment = { .systemVersion = "6.1" })
        : process(std::move(environment))
    {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    // The open gallery's chrome, as only tests read it.
    testsupport::PlexoPhotoScrollViewControllerTestApi inside() const
    {
        // Dereferences the gallery, so open() must have run first. After a second open() it reads
        // the newer gallery.
        return testsupport::PlexoPhotoScrollViewControllerTestApi(*gallery);
    }

    void open(const std::shared_ptr<PlexoPhotoBrowserDataSource>& source, uint64_t start, Flags flags = {})
    {
        // The delegate and flags are set after creation but before the gallery is shown, so that
        // it appears already in the right mode.
        gallery = PlexoPhotoScrollViewController::initWithDataSource_andStartWithPhotoAtIndex(source, start);
        gallery->delegate = closer;
        gallery->showGroupPic = flags.group;
        gallery->showLocalImage = flags.local;
        gallery->isPresentShow = flags.presented;
        if (flags.presented)
            navigation->presentViewController(gallery, false);
        else
            navigation->pushViewController(gallery, false);
        // Lets the work queued by showing the gallery finish, so that callers can check pages and
        // labels at once.
        process.runUntilIdle();
    }

    // Which slots hold a page.
    std::vector<int> livePages() const
    {
        // A slot's position is its page index, and an empty slot is a page not loaded or already
        // dropped.
        std::vector<int> live;
        for (size_t i = 0; i < gallery->photoViews().size(); ++i) {
            if (gallery->photoViews()[i])
                live.push_back(int(i));
        }
        return live;
    }

    void scrollTo(double x)
    {
        // Moves the offset directly, with no finger and no paging snap. Page n lies at n × 320,
        // and a negative x stands for the bounce before the first page.
        gallery->scrollView()->setContentOffset({ x, 0 });
        process.runUntilIdle();
    }

    // Makes a new album object on each call, so the count comes from what is stored and not from a
    // list read earlier.
    static size_t albumCount() { return services::FolderPhotoAlbum().items().size(); }
};

// --- Paging ---

TEST_F(GalleryTest, OpensOnTheStartPageWithItsNeighboursAndCountsFromOne)
{
    auto source = std::make_shared<Pictures>(5);
    open(source, 3);
    EXPECT_EQ(gallery->currentIndex(), 3);
    EXPECT_EQ(livePages(), (std::vector<int> { 2, 3, 4 }));
    EXPECT_EQ(gallery->numberLabel()->text(), "4/5");
    // Page 3 starts at 3 × 320 = 960, and five pages make the content 1600 wide.
    EXPECT_EQ(gallery->scrollView()->contentOffset().x, 960);
    EXPECT_EQ(gallery->scrollView()->contentSize(), (ui::Size { 1600, 284 }));
    const auto& page = gallery->photoViews()[3];
    EXPECT_EQ(page->imageView_()->image(), source->images[3]);
    EXPECT_EQ(page->index, 3);
    EXPECT_EQ(page->frame(), (ui::Rect { 960, 0, 320, 568 })) << "the pages sit at the top of the gallery";
    EXPECT_FALSE(navigation->canDragBack) << "a plain gallery cannot be dragged back";
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::BlackOpaque) << "before system 7";

    // Goes through page 2 on purpose. Each step drops just the pages two away: page 2 drops 4,
    // then page 1 drops 3. A straight jump from 3 to 1 would leave page 4 loaded.
    scrollTo(640);
    scrollTo(320);
    EXPECT_EQ(livePages(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(gallery->numberLabel()->text(), "2/5");
}

TEST_F(GalleryTest, AReusedPageComesBackZoomedOut)
{
    open(std::make_shared<Pictures>(5), 1);
    // Page 2 is loaded but off screen. It is zoomed there, shown, and left again, and stays within
    // one page of the current one throughout, so its slot is not emptied.
    auto neighbour = gallery->photoViews()[2];
    neighbour->zoomToLocation({ 10, 10 });
    ASSERT_TRUE(neighbour->isZoomed());
    scrollTo(320 * 2);
    scrollTo(320 * 1);
    EXPECT_EQ(gallery->photoViews()[2], neighbour) << "kept, not rebuilt";
    EXPECT_FALSE(neighbour->isZoomed());
}

TEST_F(GalleryTest, APresentedGalleryPlacesItsPagesAtTheTop)
{
    // The pictures are passed as local ones, which takes away the save button but leaves the close
    // button.
    open(std::make_shared<Pictures>(2), 0, { .local = true, .presented = true });
    EXPECT_EQ(gallery->photoViews()[0]->frame(), (ui::Rect { 0, 0, 320, 568 }));
    EXPECT_FALSE(gallery->saveButton()) << "pictures in memory are not offered for saving";
    EXPECT_TRUE(inside().closeButton());
    EXPECT_EQ(gallery->numberLabel()->text(), "1/2");
}

TEST_F(GalleryTest, TheBounceBeforeTheFirstPictureReadsOneAndSavesAndClosesTheFirst)
{
    auto source = std::make_shared<Pictures>(5);
    open(source, 0);
    // −30 / 320 rounds down to −1, so the current index really is −1 while the counter still reads
    // the first page.
    scrollTo(-30);
    EXPECT_EQ(gallery->currentIndex(), -1);
    EXPECT_EQ(gallery->numberLabel()->text(), "1/5");

    gallery->saveImgTolocalAlbum();
    process.runUntilIdle();
    ASSERT_EQ(albumCount(), 1u);
    EXPECT_EQ(gallery->currentIndex(), 0) << "the save takes the first picture as the current one";
    const auto saved = ui::Image::fromFile(services::FolderPhotoAlbum().items()[0]);
    ASSERT_TRUE(saved);
    EXPECT_NEAR(saved->pixelAt(0, 0).b, 200, 3);
    EXPECT_EQ(ui::Notice::noticeOn(*window)->text(), "下载成功");

    // The save set the current index to 0. Going to 0 and out to −30 again brings it back to −1,
    // so that the close is tested from the bounce as well.
    scrollTo(0);
    scrollTo(-30);
    gallery->goback();
    EXPECT_EQ(closer->calls, 1);
    // The delegate gets the raw index, −1, together with the picture of slot 0. An opener that
    // uses the index to find its own thumbnail has to allow for that.
    EXPECT_EQ(closer->index, -1);
    ASSERT_TRUE(closer->imageView);
    EXPECT_EQ(closer->imageView->image(), source->images[0]);
}

TEST_F(GalleryTest, WithoutPicturesTheCounterReadsOneOfNoneSaveDoesNothingAndCloseSendsNoPicture)
{
    // An empty gallery still has a one-page-wide scroll view and a save button, so both buttons
    // can be used with no page behind them.
    open(std::make_shared<Pictures>(0), 0);
    EXPECT_EQ(gallery->numberLabel()->text(), "1/0");
    EXPECT_TRUE(livePages().empty());
    EXPECT_EQ(gallery->scrollView()->contentSize().width, 320);
    ASSERT_TRUE(gallery->saveButton());

    gallery->saveButton()->sendActions(ui::ControlEvent::TouchUpInside);
    process.runUntilIdle();
    EXPECT_EQ(albumCount(), 0u);
    EXPECT_FALSE(ui::Notice::noticeOn(*window));

    gallery->goback();
    EXPECT_EQ(closer->calls, 1);
    // The close is still reported, with index 0 and a null image view, so a delegate must check
    // the view before using it.
    EXPECT_EQ(closer->index, 0);
    EXPECT_FALSE(closer->imageView);
}

TEST_F(GalleryTest, ASingleTapOnAPlainPageClosesOnceADoubleTapIsRuledOut)
{
    auto source = std::make_shared<Pictures>(3);
    open(source, 1);
    touches.tap({ 160, 300 });
    // The two steps bracket the double-tap wait: nothing has happened after 0.2 s, and the close
    // has been sent by 0.4 s.
    process.advance(0.2);
    EXPECT_EQ(closer->calls, 0) << "waiting for a second tap";
    process.advance(0.2);
    ASSERT_EQ(closer->calls, 1);
    EXPECT_EQ(closer->index, 1);
    ASSERT_TRUE(closer->imageView);
    EXPECT_EQ(closer->imageView->image(), source->images[1]);
    EXPECT_EQ(closer->imageView->contentMode(), ui::ContentMode::ScaleAspectFit);
    EXPECT_EQ(closer->imageView->frame(), window->bounds());
    // The picture handed over already sits in an opaque black view on the window, covering the
    // gallery, so the opener can animate from it while the gallery beneath is removed.
    auto black = closer->imageView->superview();
    ASSERT_TRUE(black);
    EXPECT_EQ(black->superview(), window);
    EXPECT_EQ(black->alpha(), 1);
    EXPECT_EQ(black->backgroundColor(), ui::Color::blackColor());
    EXPECT_EQ(navigation->topViewController(), gallery) << "the gallery leaves it to its opener to close it";
}

// --- Operations no screen offers ---

// An opener that deletes and exports: the pictures shift down as a real list would.
struct DeletingPictures : Pictures {
    // Separate from the picture list so that a cancelled deletion can be proved by an empty log.
    std::vector<std::string> calls;
    using Pictures::Pictures;
    void deleteImageAtIndex(int64_t index) override
    {
        calls.push_back("delete " + std::to_string(index));
        // The list and the count shrink together; if they drifted apart, the gallery would ask for
        // a picture past the end. The index must name an existing picture.
        images.erase(images.begin() + index);
        --count;
    }
    void exportImageAtIndex(int64_t index) override { calls.push_back("export " + std::to_string(index)); }
};

TEST_F(GalleryTest, DeletingThroughTheSheetShowsTheNextPictureInItsPlaceAndStartsTheChromeTimer)
{
    auto source = std::make_shared<DeletingPictures>(4);
    // Taken before the deletion, since positions shift: removing index 1 from four leaves first,
    // third, fourth, so the third picture moves to slot 1 and the fourth to slot 2.
    const auto third = source->images[2];
    const auto fourth = source->images[3];
    open(source, 1);
    gallery->trashPhoto();
    const auto& sheets = ui::Application::shared().visibleActionSheets();
    ASSERT_EQ(sheets.size(), 1u);
    // Held in its own variable because clicking a button may change the list that the reference
    // looks at.
    auto sheet = sheets.front();
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "删除照片");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "取消");
    sheet->clickButtonAtIndex(1);
    process.runUntilIdle();
    EXPECT_TRUE(source->calls.empty()) << "cancelled";
    EXPECT_TRUE(gallery->isChromeTimerRunning()) << "any answer starts the timer";
    // One second is well short of the timer's five, so the chrome timer started by the cancelled
    // sheet has not run out when the second sheet opens.
    process.advance(1);

    gallery->trashPhoto();
    ASSERT_FALSE(ui::Application::shared().visibleActionSheets().empty());
    ui::Application::shared().visibleActionSheets().back()->clickButtonAtIndex(0);
    process.runUntilIdle();
    EXPECT_EQ(source->calls, (std::vector<std::string> { "delete 1" }));
    EXPECT_EQ(gallery->photoCount(), 3);
    // The index stays at 1 and now names the picture that followed. The content narrows to 3 × 320
    // = 960.
    EXPECT_EQ(gallery->currentIndex(), 1);
    EXPECT_EQ(gallery->numberLabel()->text(), "2/3");
    EXPECT_EQ(gallery->scrollView()->contentSize().width, 960);
    EXPECT_EQ(gallery->photoViews().size(), 3u);
    // Each page shows the picture now at its place, where that place is.
    EXPECT_EQ(gallery->photoViews()[1]->imageView_()->image(), third);
    EXPECT_EQ(gallery->photoViews()[1]->frame().minX(), 320);
    EXPECT_EQ(gallery->photoViews()[2]->imageView_()->image(), fourth);

    // DeletingPictures the last picture steps back one.
    scrollTo(640);
    // Index 2 is the last of three. After the deletion it would point past the end, so it drops to
    // 1, where the third picture still is.
    gallery->deleteCurrentPhoto();
    EXPECT_EQ(gallery->currentIndex(), 1);
    EXPECT_EQ(gallery->numberLabel()->text(), "2/2");
    EXPECT_EQ(gallery->photoViews()[1]->imageView_()->image(), third);
}

TEST_F(GalleryTest, DeletingTheOnlyPictureShowsTheChromeAndPopsTheGallery)
{
    auto source = std::make_shared<DeletingPictures>(1);
    open(source, 0);
    // The chrome starts hidden, which makes the later check meaningful: the deletion is what shows
    // it.
    ASSERT_TRUE(gallery->isChromeHidden());
    gallery->deleteCurrentPhoto();
    process.advance(1);
    EXPECT_FALSE(gallery->isChromeHidden());
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(GalleryTest, TheChromeTimerHidesOnceAfterFiveSecondsUnlessStopped)
{
    open(std::make_shared<Pictures>(2), 0);
    gallery->showChrome();
    gallery->startChromeDisplayTimer();
    // Stops just short of five seconds. The restart below must replace the first timer: 9.8 s have
    // passed at the second check and the chrome is still shown, and it hides by 5.1 s after the
    // restart.
    process.advance(4.9);
    EXPECT_FALSE(gallery->isChromeHidden());
    gallery->startChromeDisplayTimer(); // starts again
    process.advance(4.9);
    EXPECT_FALSE(gallery->isChromeHidden());
    process.advance(0.2);
    EXPECT_TRUE(gallery->isChromeHidden());
    EXPECT_FALSE(gallery->isChromeTimerRunning());

    gallery->showChrome();
    gallery->startChromeDisplayTimer();
    gallery->cancelChromeDisplayTimer();
    // Twice the timer's length, so a timer that had survived the cancel would have hidden the
    // chrome.
    process.advance(10);
    EXPECT_FALSE(gallery->isChromeHidden());
    gallery->toggleChromeDisplay();
    EXPECT_TRUE(gallery->isChromeHidden());
    EXPECT_FALSE(gallery->rotatingFooterView()) << "no tool bar is made";
}

TEST_F(GalleryTest, ExportAndSteppingAskForTheCurrentPicture)
{
    auto source = std::make_shared<DeletingPictures>(3);
    open(source, 1);
    gallery->exportPhoto();
    EXPECT_EQ(source->calls, (std::vector<std::string> { "export 1" }));
    gallery->nextPhoto();
    process.runUntilIdle();
    EXPECT_EQ(gallery->currentIndex(), 2);
    // Two steps with no idle time between them, from 2 to 1 to 0: the second must count from where
    // the first one is heading.
    gallery->previousPhoto();
    gallery->previousPhoto();
    process.runUntilIdle();
    EXPECT_EQ(gallery->currentIndex(), 0);
    EXPECT_EQ(gallery->numberLabel()->text(), "1/3");
}

TEST_F(GalleryTest, TheMouseWheelOverAPictureTurnsToTheNextOrTheOneBefore)
{
    open(std::make_shared<Pictures>(3), 0);
    // As the window offers the wheel: the view under the pointer, then up its superviews.
    auto wheel = [&](ui::Point delta) {
        // The point is the middle of the window. The walk stops at the first view that takes the
        // wheel, and false means that no view up to the window did.
        for (auto view = window->hitTest({ 160, 284 }); view; view = view->superview()) {
            if (view->scrollWheel(delta))
                return true;
        }
        return false;
    };
    const double notch = ui::View::wheelNotch;
    EXPECT_TRUE(wheel({ 0, notch })) << "the picture, not zoomed, leaves the wheel to the pages";
    // Gives the page turn time to finish before the offset is read.
    process.advance(1);
    EXPECT_EQ(gallery->scrollView()->contentOffset().x, 320);
    EXPECT_EQ(gallery->numberLabel()->text(), "2/3");
    // No time passes between these three turns. The refusal therefore shows that the last page
    // already counts as current once the turn to it has begun. A horizontal notch works like a
    // vertical one, and a negative notch goes back.
    EXPECT_TRUE(wheel({ 0, notch }));
    EXPECT_FALSE(wheel({ 0, notch })) << "the last picture";
    EXPECT_TRUE(wheel({ -notch, 0 }));
    process.advance(1);
    EXPECT_EQ(gallery->numberLabel()->text(), "2/3");
}

TEST_F(GalleryTest, AfterARotationThePagesTakeTheNewSizeAndTheViewGoesToTheRecordedPlace)
{
    open(std::make_shared<Pictures>(4), 0);
    gallery->scrollView()->setContentOffset({ 80, 0 }); // a quarter into the second page
    // Stands in for the rotation: the frame is changed by hand, then the layout step is called.
    // The content height becomes half of 320, and the second page moves from x 320 to x 568.
    gallery->scrollView()->setFrame({ 0, 0, 568, 320 });
    gallery->layoutScrollViewSubviews();
    EXPECT_EQ(gallery->scrollView()->contentSize(), (ui::Size { 4 * 568, 160 }));
    ASSERT_TRUE(gallery->photoViews()[0] && gallery->photoViews()[1]);
    EXPECT_EQ(gallery->photoViews()[0]->frame(), (ui::Rect { 0, 0, 568, 320 }));
    EXPECT_EQ(gallery->photoViews()[1]->frame(), (ui::Rect { 568, 0, 568, 320 }));
    // Nothing records the place before a rotation, so the view goes to the first page.
    EXPECT_DOUBLE_EQ(gallery->scrollView()->contentOffset().x, 0);
    EXPECT_FALSE(gallery->photoViews()[0]->isZoomed());
}

TEST_F(GalleryTest, AGivenViewGoesOnTopOfTheGallery)
{
    open(std::make_shared<Pictures>(2), 0);
    auto alert = std::make_shared<ui::View>(ui::Rect { 0, 0, 100, 50 });
    gallery->showAlertViewAction(alert);
    ASSERT_FALSE(gallery->view()->subviews().empty());
    EXPECT_EQ(gallery->view()->subviews().back(), alert);
}

TEST_F(GalleryTest, ReloadingGoesBackToTheFirstPictureAndALaterAppearanceKeepsThePage)
{
    auto source = std::make_shared<Pictures>(5);
    open(source, 2);
    auto over = std::make_shared<ui::ViewController>();
    // Pushing and popping another controller makes the gallery appear a second time. It must stay
    // on page 2, not start over.
    navigation->pushViewController(over, false);
    navigation->popViewControllerAnimated(false);
    process.runUntilIdle();
    EXPECT_EQ(gallery->currentIndex(), 2);
    EXPECT_EQ(gallery->numberLabel()->text(), "3/5");

    // Only the reported number changes; the reload has to ask for it again for the counter to read
    // 1/4.
    source->count = 4;
    gallery->reloadDataAction();
    EXPECT_EQ(gallery->currentIndex(), 0);
    EXPECT_EQ(livePages(), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(gallery->numberLabel()->text(), "1/4");
    EXPECT_EQ(gallery->scrollView()->contentOffset().x, 0);
    // Pages 0 and 1 alone remain as subviews. Resetting the slots without removing the old views
    // would leave those on screen and raise this count.
    EXPECT_EQ(gallery->scrollView()->subviews().size(), 2u) << "the old pages are gone";
}

// --- Group mode ---

struct GroupTest : GalleryTest {
    std::shared_ptr<Group> source = std::make_shared<Group>();
    // These sit between the root and the gallery, so the stack is home, opener, article, gallery.
    // The tests of going back depend on this order.
    std::shared_ptr<ui::ViewController> opener = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::ViewController> article = std::make_shared<ui::ViewController>();

    // The base constructor has already made the navigation controller the window's root when the
    // two controllers are pushed. The keyboard height is fixed at 216 so that the comment panel's
    // position can be calculated.
    explicit GroupTest(std::string systemVersion = "6.1")
        : GalleryTest({ .systemVersion = std::move(systemVersion), .keyboardHeight = 216 })
    {
        navigation->pushViewController(opener, false);
        navigation->pushViewController(article, false);
    }
    void openGroup() { open(source, 0, { .group = true }); }
    // Top edge of the caption sheet: 424 at rest, smaller when raised.
    double sheetY() const { return inside().aboutBgView()->frame().origin.y; }
};

TEST_F(GroupTest, BuildsTheTitlePanelSheetAndActionBar)
{
    openGroup();
    const auto title = gallery->topTitleView->frame();
    EXPECT_EQ(title.origin.x, 0);
    EXPECT_EQ(title.width(), 320);
    // The title's text height depends on the font, so it is worked out from the panel, which is 30
    // taller. The sheet's highest position is then 10 below the panel's bottom edge.
    const double h = title.height() - 30;
    EXPECT_GT(h, 0);
    EXPECT_EQ(gallery->titleLabel->frame(), (ui::Rect { 15, 10, 290, h + 1 }));
    EXPECT_EQ(inside().topTitleHeight(), title.origin.y + h + 40);
    EXPECT_EQ(inside().commentNumLabel()->text(), "12 评");
    EXPECT_EQ(inside().toolsView()->frame(), (ui::Rect { 0, 519, 320, 49 }));
    EXPECT_EQ(inside().toolButtons().size(), 5u);
    // The starting icons follow the source's answers: collected, but not yet marked good.
    EXPECT_EQ(inside().collectButton()->image(), ui::Image::named("grouppic_collect_yes"));
    EXPECT_EQ(inside().goodButton()->image(), ui::Image::named("grouppic_good"));
    EXPECT_TRUE(inside().downloadView()->isHidden());
    EXPECT_FALSE(gallery->scrollView()->bounces()) << "no bounce on the first picture";

    // The first caption: the sheet rests 95 above the bar, as high as the screen above it.
    EXPECT_EQ(inside().aboutBgView()->frame(), (ui::Rect { 0, 424, 320, 519 }));
    EXPECT_EQ(inside().pageLabel()->frame(), (ui::Rect { 270, 12, 50, 20 }));
    EXPECT_EQ(inside().pageLabel()->attributedText()->string(), "1/3");

    // The second has none: the number alone, centred.
    scrollTo(320);
    EXPECT_TRUE(gallery->scrollView()->bounces());
    EXPECT_EQ(inside().descLabel()->frame(), ui::Rect {});
    EXPECT_EQ(inside().pageLabel()->frame(), (ui::Rect { 0, 15, 320, 20 }));
    EXPECT_EQ(inside().onlyPageLabel()->attributedText()->string(), "2/3");
}

TEST_F(GroupTest, TheBarAndTheTitlePanelSendTheirActionsToTheArticle)
{
    openGroup();
    // Starts at 1 because button 0 goes back and would leave the gallery.
    for (size_t i = 1; i < 5; ++i)
        inside().toolButtons()[i]->sendActions(ui::ControlEvent::TouchUpInside);
    inside().commentLinkButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(source->calls, (std::vector<std::string> { "comment", "share", "collect", "good", "comment page" }));

    // Both values are the opposite of what the source answered at opening, so each icon has to
    // change.
    gallery->resetCollectAction(false);
    gallery->resetGoodAction(true);
    EXPECT_EQ(inside().collectButton()->image(), ui::Image::named("grouppic_collect_no"));
    EXPECT_EQ(inside().goodButton()->image(), ui::Image::named("grouppic_good_al"));
    gallery->setCommentNumAction(99999);
    EXPECT_EQ(inside().commentNumLabel()->text(), "99999 评");
    gallery->setCommentNumAction(100000);
    EXPECT_EQ(inside().commentNumLabel()->text(), "99999+ 评");
}

TEST_F(GroupTest, WithoutATitleThePanelIsEmptyAndTheSheetRisesToTheTop)
{
    // Cleared before opening because the panel is built from the source's answer at that time.
    source->title.clear();
    openGroup();
    EXPECT_EQ(gallery->topTitleView->frame(), ui::Rect {});
    EXPECT_EQ(inside().topTitleHeight(), 0);
    inside().aboutBgView()->layoutIfNeeded();
    touches.tap({ 100, 450 });
    process.advance(0.3);
    // With a title height of 0 the tap has nothing to stop below, so the sheet goes to the top of
    // the screen.
    EXPECT_EQ(sheetY(), 0);
}

TEST_F(GroupTest, TheSheetIsDraggedBetweenTheTitleAndItsRestAndTappedUpAndDown)
{
    openGroup();
    const double highest = inside().topTitleHeight();
    // Moving up by 400 would put the sheet at 424 − 400 = 24, above the limit under the title, so
    // it stops at that limit.
    touches.pan({ 100, 450 }, { 100, 50 });
    process.runUntilIdle();
    EXPECT_DOUBLE_EQ(sheetY(), highest);
    // The start, 20 below the sheet's top edge, is sure to be on the sheet. The drag alone would
    // bring its top to 540, so it stops at the resting 424.
    touches.pan({ 100, highest + 20 }, { 100, 560 });
    process.runUntilIdle();
    EXPECT_EQ(sheetY(), 424);

    touches.tap({ 100, 450 });
    // Allows for the sheet's animation, which a tap starts and a drag does not.
    process.advance(0.3);
    EXPECT_DOUBLE_EQ(sheetY(), highest);
    touches.tap({ 100, highest + 20 });
    process.advance(0.3);
    EXPECT_EQ(sheetY(), 424);
}

TEST_F(GroupTest, ASingleTapSwitchesToThePictureOnlyViewAndBackAsItWas)
{
    openGroup();
    // Picture-only: the save bar alone; reading: the sheet, the bar and the title.
    auto expectPictureOnly = [this](bool pictureOnly) {
        EXPECT_EQ(inside().showTools(), !pictureOnly);
        EXPECT_EQ(inside().aboutBgView()->isHidden(), pictureOnly);
        EXPECT_EQ(inside().toolsView()->isHidden(), pictureOnly);
        EXPECT_EQ(gallery->topTitleView->isHidden(), pictureOnly);
        EXPECT_EQ(inside().downloadView()->isHidden(), !pictureOnly);
    };
    touches.tap({ 160, 300 }); // on the picture, above the resting sheet
    // A single tap takes effect after the wait for a second one, so 0.4 s must pass before the
    // check.
    process.advance(0.4);
    expectPictureOnly(true);
    EXPECT_EQ(closer->calls, 0) << "group mode does not close on a tap";

    touches.tap({ 160, 450 }); // the sheet is hidden: the picture takes it
    process.advance(0.4);
    expectPictureOnly(false);

    // A raised sheet comes back raised.
    touches.tap({ 100, 450 });
    process.advance(0.3);
    const double raised = sheetY();
    ASSERT_LT(raised, 424);
    // Called directly, so no double-tap wait is needed. The first call hides the sheet and the
    // second must bring it back at its raised position, not at rest.
    gallery->singleTapAction();
    gallery->singleTapAction();
    EXPECT_EQ(sheetY(), raised);
}

TEST_F(GroupTest, TheCommentPanelRisesWithTheKeyboardAndKeepsUnsentText)
{
    // Started before the panel opens, since opening it reports the event checked below.
    services.analytics->startWithAppkey("key");
    openGroup();
    const double below = 548; // application frame height; top is 0 before system 7
    gallery->showCommentViewAction();
    auto panel = gallery->popview();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->superview(), gallery->view());
    EXPECT_TRUE(panel->commentTextView()->isFirstResponder());
    EXPECT_EQ(panel->tipsLabel()->text(), "请输入评论内容");
    // The panel's bottom edge meets the keyboard's top: 548 − 216 = 332. Its own height is read
    // from the frame because it is not fixed here.
    EXPECT_EQ(panel->frame().origin.y, below - panel->frame().height() - 216);
    auto dimming = gallery->transparentblackBkView();
    ASSERT_TRUE(dimming);
    EXPECT_EQ(dimming->alpha(), 0.3);
    EXPECT_EQ(services.analytics->recordedEvents(), std::vector<std::string> { "commentWant" });

    // A tap beside the panel closes it; the text stays.
    panel->commentTextView()->setText("好");
    // The first subview of the dimming view is the control that takes taps beside the panel. The
    // cast is unchecked, so that subview has to remain a control.
    std::static_pointer_cast<ui::Control>(dimming->subviews()[0])->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(panel->commentTextView()->isFirstResponder());
    EXPECT_EQ(panel->frame().origin.y, below);
    // The panel is down at once, but the dimming view is let go a little later, so time must pass
    // before it reads as gone.
    process.advance(0.3);
    EXPECT_FALSE(gallery->transparentblackBkView());

    gallery->showCommentViewAction();
    // The same panel object is shown again, which is how the unsent text survives closing.
    EXPECT_EQ(gallery->popview(), panel);
    EXPECT_EQ(panel->commentTextView()->text(), "好");
    panel->commentTextView()->setText("好图片");
    panel->sendComment();
    EXPECT_EQ(source->calls, std::vector<std::string> { "post 好图片" });
    EXPECT_EQ(panel->frame().origin.y, below);
    process.advance(0.5);
    EXPECT_FALSE(gallery->transparentblackBkView());
    EXPECT_EQ(panel->commentTextView()->text(), "好图片") << "cleared only after the post succeeded";
    // The opener calls this once the post has gone through; until then the text stays available
    // for another try.
    gallery->clearCommentContentAction();
    EXPECT_EQ(panel->commentTextView()->text(), "");

    // The keyboard moves the panel only while it is open.
    ui::Keyboard::postWillShow();
    EXPECT_EQ(panel->frame().origin.y, below);
}

TEST_F(GroupTest, BackReturnsPastTheArticleToItsOpener)
{
    openGroup();
    inside().toolButtons()[0]->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1.0);
    EXPECT_EQ(navigation->topViewController(), opener);
    // The stack held four controllers, and the index is 4 − 3 = 1. Home and the opener remain, and
    // the article goes along with the gallery.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->screenShotsList.size(), 1u) << "the pictures above the opener are dropped";
}

TEST_F(GroupTest, ARightwardDragOnTheFirstPictureDragsTheGalleryBack)
{
    openGroup();
    const auto& scroll = gallery->scrollView();
    // The offset is 0 and the movement is to the right, so the scroll view gives the drag to the
    // navigation controller. That goes back one step, to the article, unlike the back button.
    touches.dragScrollView(*scroll, { 150, 0 });
    process.advance(1.0);
    EXPECT_EQ(scroll->contentOffset().x, 0) << "the first picture does not bounce";
    EXPECT_EQ(navigation->topViewController(), article);
}

TEST_F(GroupTest, ADragOnALaterPictureStaysWithThePictures)
{
    openGroup();
    scrollTo(320);
    // From offset 320 a drag of 200 to the right leads to 120, nearer to page 0 than to page 1, so
    // the pictures turn back one and the navigation stack does not change.
    touches.dragScrollView(*gallery->scrollView(), { 200, 0 });
    process.advance(1.0);
    EXPECT_EQ(navigation->topViewController(), gallery);
    EXPECT_EQ(gallery->currentIndex(), 0);
}

TEST_F(GroupTest, EveryAppearanceAllowsTheDragBackAndMarksThePictureGroup)
{
    auto app = std::make_shared<AppDelegate>();
    // Set before the gallery opens and cleared at the end of the test, because the shared delegate
    // would otherwise outlast it and reach later tests.
    AppDelegate::setShared(app);
    openGroup();
    EXPECT_TRUE(navigation->canDragBack);
    EXPECT_TRUE(AppState::shared().inGroupPic);
    // Both marks are cleared by hand, so the checks after the pop can pass only if the second
    // appearance sets them again.
    navigation->canDragBack = false;
    AppState::shared().inGroupPic = false;
    auto comments = std::make_shared<ui::ViewController>();
    navigation->pushViewController(comments, false);
    navigation->popViewControllerAnimated(false);
    process.runUntilIdle();
    EXPECT_TRUE(navigation->canDragBack);
    EXPECT_TRUE(AppState::shared().inGroupPic);
    EXPECT_EQ(gallery->currentIndex(), 0);
    AppDelegate::setShared(nullptr);
}

// Runs the group setup as system 7.1, where the chrome starts 20 lower, below the status strip.
struct GroupOnSystem7Test : GroupTest {
    GroupOnSystem7Test() : GroupTest("7.1") { }
};

TEST_F(GroupOnSystem7Test, TheChromeStartsBelowTheStatusStrip)
{
    openGroup();
    EXPECT_DOUBLE_EQ(gallery->topTitleView->frame().origin.y, 20);
    // The height less 30 is the title's text height, so this is the same sum as before system 7
    // with a top of 20 instead of 0.
    EXPECT_DOUBLE_EQ(inside().topTitleHeight(), 20 + gallery->topTitleView->frame().height() - 30 + 40);
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
    gallery->showCommentViewAction();
    EXPECT_DOUBLE_EQ(gallery->popview()->frame().maxY(), 568 - 216) << "on the keyboard's top edge";

    auto plain = std::make_shared<Pictures>(2);
    // Opens a plain gallery over the group one, and from here inside() reads the plain one. Its
    // close button sits 20 lower than before system 7, at 531, and the status bar style changes
    // with it.
    open(plain, 0);
    EXPECT_EQ(inside().closeButton()->frame(), (ui::Rect { 7, 531, 30, 30 }));
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default);
}

}
