/*
 * Shows items in an endless carousel made of three pages, where the middle one is the page in
 * view. After each step or scroll the pages are filled again around currentPage, and the page
 * numbers wrap at both ends. A timer moves the carousel on, stops while a finger drags it and
 * starts again when the scroll has come to rest. Pictures come from the shared image cache, whose
 * decodes are counted to show when the pages at the sides are loaded. The fixture fills showArray
 * first and then calls refreshDataAction, which builds the pages.
 */
#include "News/Lists/SwitchScrollView.h"

#include "Model/Entity/NewsUnit.h"
#include "Views/CustomPageControl.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

namespace {

// Keeps the funcstr of each tapped item. As make sets funcstr to the item's index, opened reads as
// a list of indexes.
class Recorder : public SwitchScrollViewDelegate {
public:
    std::vector<std::string> opened;
    void showAddsInfo(const std::shared_ptr<NewsUnit>& item) override { opened.push_back(item->funcstr); }
};

class Carousel : public ::testing::Test {
protected:
    // The delegate, the type and the items are in place before refreshDataAction, which builds the
    // pages from them. When pictures is shorter than the item count, the remaining items have no
    // address.
    std::shared_ptr<SwitchScrollView> make(int items, int showType = 0, const std::vector<std::string>& pictures = {})
    {
        auto carousel = std::make_shared<SwitchScrollView>(ui::Rect { 0, 0, 320, 160 });
        carousel->delegate = recorder;
        carousel->showType = showType;
        for (int i = 0; i < items; ++i) {
            auto item = std::make_shared<NewsUnit>();
            item->funcstr = std::to_string(i);
            item->title = "焦点" + std::to_string(i);
            if (size_t(i) < pictures.size())
                item->thumbImgaeUrl = pictures[size_t(i)];
            carousel->showArray.push_back(item);
        }
        carousel->refreshDataAction();
        return carousel;
    }

    // The picture shown on each of the three pages, left to right.
    static std::vector<std::shared_ptr<ui::Image>> shownPictures(SwitchScrollView& carousel)
    {
        // Looks at each page's direct subviews and adds one entry per image view. The results line
        // up with the pages as long as each page holds a single image view, which the decoding
        // test checks by expecting 3.
        std::vector<std::shared_ptr<ui::Image>> shown;
        for (const auto& page : carousel.addImageList)
            for (const auto& view : page->subviews())
                if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(view))
                    shown.push_back(picture->image());
        return shown;
    }

    // The item whose button sits on the middle page, as a tap on it reports it.
    int middleIndex(SwitchScrollView& carousel)
    {
        // Finds the item by tapping the button and reading what the recorder got, then takes that
        // entry out again so that a test's own taps stay the only ones recorded. It gives -1 if
        // the page has no button or the tap was not reported exactly once.
        for (const auto& view : carousel.addImageList.at(1)->subviews()) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
                const auto opened = recorder->opened.size();
                button->sendActions(ui::ControlEvent::TouchUpInside);
                if (recorder->opened.size() != opened + 1)
                    return -1;
                const int index = std::stoi(recorder->opened.back());
                recorder->opened.pop_back();
                return index;
            }
        }
        return -1;
    }

    testsupport::TestProcess process;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

}

TEST(SwitchScrollViewRules, PagesWrapAroundByTypeAndFewItemsDoNotScroll)
{
    // Types 0 and 1 show one item a page, type 2 shows two. Five items of type 2 make 3 pages, so
    // page -1 wraps to 2 and page 3 to 0; four items make 2 pages, so page 2 is already page 0. A
    // carousel scrolls when it has more than one page, so two items scroll in type 1 but not in
    // type 2.
    struct Case {
        int showType, items, page, valid;
    };
    for (const auto& c : { Case { 0, 3, -1, 2 }, Case { 0, 3, 3, 0 }, Case { 1, 3, 1, 1 }, Case { 2, 5, -1, 2 }, Case { 2, 5, 3, 0 }, Case { 2, 4, 2, 0 } })
        EXPECT_EQ(SwitchScrollView::validPageValue(c.showType, c.items, c.page), c.valid) << c.showType << " " << c.items << " " << c.page;
    EXPECT_FALSE(SwitchScrollView::scrolls(0, 1));
    EXPECT_TRUE(SwitchScrollView::scrolls(1, 2));
    EXPECT_FALSE(SwitchScrollView::scrolls(2, 2));
    EXPECT_TRUE(SwitchScrollView::scrolls(2, 3));
}

TEST_F(Carousel, OneItemNeitherScrollsNorStepsAndCountsOneOfOne)
{
    auto carousel = make(1);
    EXPECT_FALSE(carousel->refreshADViewTimer.isActive());
    // The content is no wider than the view, so there is nothing to drag to.
    EXPECT_EQ(carousel->imageScrollView->contentSize().width, 320);
    EXPECT_EQ(carousel->pageLabel->text(), "1/1");
    EXPECT_EQ(carousel->tipLabel->text(), "焦点0");
    // Ten seconds would hold three of the three-second steps if the timer were running.
    process.advance(10);
    EXPECT_EQ(carousel->currentPage, 0);
}

TEST_F(Carousel, ThreeItemsStepEveryThreeSecondsAndScrollBackWraps)
{
    auto carousel = make(3);
    EXPECT_TRUE(carousel->refreshADViewTimer.isActive());
    // Three pages of 320 make 960, and the resting offset of 320 puts the middle page in view with
    // a neighbour on either side.
    EXPECT_EQ(carousel->imageScrollView->contentSize().width, 960);
    EXPECT_EQ(carousel->imageScrollView->contentOffset().x, 320);
    EXPECT_EQ(carousel->pageLabel->text(), "1/3");
    EXPECT_EQ(middleIndex(*carousel), 0);

    process.advance(3);
    process.runUntilIdle();
    EXPECT_EQ(carousel->currentPage, 1);
    EXPECT_EQ(carousel->pageLabel->text(), "2/3");
    EXPECT_EQ(carousel->tipLabel->text(), "焦点1");
    EXPECT_EQ(carousel->pageControl->currentPage(), 1);
    // The visible page is still the middle one after the step. The items moved on through the
    // pages while the page itself kept its place.
    EXPECT_EQ(middleIndex(*carousel), 1);

    // Back from the first item shows the third.
    carousel->refreshDataAction();
    // The refresh went back to item 0, so one page to the left is page -1, which wraps to 2 and
    // reads "3/3". Without that refresh the carousel would still be at item 1 and the same drag
    // would lead to item 0.
    carousel->scrollViewWillBeginDragging(*carousel->imageScrollView);
    EXPECT_FALSE(carousel->refreshADViewTimer.isActive());
    // Setting the offset is enough to run the scroll handling, so the page has changed by the next
    // line.
    carousel->imageScrollView->setContentOffset({ 0, 0 });
    EXPECT_EQ(carousel->currentPage, 2);
    EXPECT_EQ(carousel->pageLabel->text(), "3/3");
    // The timer stopped by the drag starts again here, once the scroll has come to rest.
    carousel->scrollViewDidEndDecelerating(*carousel->imageScrollView);
    EXPECT_TRUE(carousel->refreshADViewTimer.isActive());
}

TEST_F(Carousel, ATapReportsTheItemOfTheVisiblePage)
{
    auto carousel = make(3);
    process.advance(3);
    process.runUntilIdle();
    // The step has already moved item 1 to the middle page, so a button still bound to the item it
    // was built with would report "0".
    for (const auto& view : carousel->addImageList.at(1)->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
            button->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(recorder->opened, std::vector<std::string> { "1" });
}

// The list's first screen shows only the middle page: the pictures beside it are neither read
// nor decoded until the carousel has shown for a moment, or at once when a drag moves it.
TEST_F(Carousel, OnlyTheMiddlePictureDecodesUntilTheCarouselHasShownOrIsDragged)
{
    const std::vector<std::string> pictures { "http://127.0.0.1/focus/0.jpg", "http://127.0.0.1/focus/1.jpg", "http://127.0.0.1/focus/2.jpg" };
    auto& cache = ui::ImageCache::shared();
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto picture = ui::Image::filled(ui::Color::fromRGB255(uint8_t(80 * i), 0, 0), { 64, 32 });
        // Storing the encoded bytes along with each picture lets the carousel find it in the cache
        // without the network, and decode it again once memory is cleared.
        ASSERT_TRUE(cache.store(pictures[i], picture, picture->jpegData(0.9)));
    }
    const auto placeholder = ui::Image::named("default_ad.png");
    for (const bool dragged : { false, true }) {
        SCOPED_TRACE(dragged ? "dragged" : "left alone");
        // Without this the second round would find the pictures of the first still in memory, and
        // nothing would be decoded.
        cache.clearMemory();
        // The stored pictures decode on the pictures' worker, which may start on one while the
        // carousel is being made; the carousel's own artwork decodes on this thread.
        auto pictureDecodes = [] { return ui::imageDecodes() - ui::imageDecodesOnThisThread(); };
        // Taken before the carousel is made, because the worker may begin decoding during make,
        // and that decode has to be counted.
        const uint64_t before = pictureDecodes();
        auto carousel = make(3, 0, pictures);
        process.runUntilIdle();
        EXPECT_EQ(pictureDecodes() - before, 1u);
        auto shown = shownPictures(*carousel);
        ASSERT_EQ(shown.size(), 3u);
        // Compared by pointer: a page still waiting for its picture shows the very image that
        // Image::named gave above.
        EXPECT_EQ(shown[0], placeholder);
        EXPECT_NE(shown[1], placeholder);
        EXPECT_EQ(shown[2], placeholder);

        // Either way has to load the neighbours: a drag at once, since it may uncover them, and
        // otherwise the delay on the test clock.
        if (dragged)
            carousel->scrollViewWillBeginDragging(*carousel->imageScrollView);
        else
            process.advance(SwitchScrollView::kNeighbourDelay);
        process.runUntilIdle();
        EXPECT_EQ(pictureDecodes() - before, 3u);
        for (const auto& picture : shownPictures(*carousel))
            EXPECT_NE(picture, placeholder);
        // Moved on, every page shows its picture from memory at once.
        carousel->imageScrollView->setContentOffset({ 640, 0 });
        // There is no runUntilIdle between the move and this check, so a picture that had to be
        // loaded again would still show the placeholder. The unchanged count of 3 confirms that
        // nothing was decoded twice.
        for (const auto& picture : shownPictures(*carousel))
            EXPECT_NE(picture, placeholder);
        EXPECT_EQ(pictureDecodes() - before, 3u);
    }
}

// A focus picture wider than the page keeps its shape: it covers the page and its sides are cut
// off, where a stretched one would show its red left quarter at the page's left.
TEST_F(Carousel, AFocusPictureCoversItsPageWithItsShapeKept)
{
    const std::string address = "http://127.0.0.1/focus/wide.png";
    // A picture four times as wide as it is high, red in its left quarter and green elsewhere. To
    // cover a 320 by 160 page it is scaled by 10 to 640 by 160, and 160 points are cut from each
    // side, which is just the width of the red part. Stretched to the page, the red would instead
    // fill x 0 to 80.
    const auto wide = ui::Renderer::draw({ 64, 16 }, 1, [](ui::Painter& painter) {
        painter.fillRect({ 0, 0, 16, 16 }, ui::Color::fromRGB255(255, 0, 0));
        painter.fillRect({ 16, 0, 48, 16 }, ui::Color::fromRGB255(0, 255, 0));
    });
    ASSERT_TRUE(ui::ImageCache::shared().store(address, wide, wide->pngData()));
    auto carousel = make(1, 0, { address });
    process.runUntilIdle();
    // Makes sure the stored picture has arrived, as otherwise the pixels below would be those of
    // the placeholder.
    ASSERT_NE(shownPictures(*carousel).at(1), ui::Image::named("default_ad.png"));

    auto drawn = ui::Renderer::snapshot(*carousel->addImageList.at(1));
    // The points at 10 and 40 lie where a stretched picture would be red; those at 160 and 300
    // show that the green reaches across the page.
    for (const int x : { 10, 40, 160, 300 }) {
        const ui::Rgba pixel = drawn->pixelAt(x, 40);
        EXPECT_LT(pixel.r, 40) << "x " << x;
        EXPECT_GT(pixel.g, 200) << "x " << x;
    }
}
