/*
 * Checks two ways of loading a picture into an image view: one fits it to the view's proportions,
 * the other blurs it. Both show a placeholder at once and put the picture in when the answer
 * arrives. A fake transport holds the requests until a test answers, fails or inspects them, and
 * the process must run until idle for a request to reach it and again for the answer to reach the
 * view.
 */
#include "Views/ImageViewAdditions.h"

#include "Model/Util/ImageExtend.h"
#include "platform/ui/WebImage.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <string>

using ui::Color;
using ui::Image;
using ui::ImageView;
using ui::Size;

namespace {

// Counts the layouts the run loop gives it.
class CountingImageView final : public ImageView {
public:
    using ImageView::ImageView;
    // Layouts are counted because a loaded picture must also cause a new layout, which the image
    // alone wouldn't show.
    void layoutSubviews() override { ++layouts; }
    int layouts { 0 };
};

class ImageViewAdditionsTest : public ::testing::Test {
protected:
    // Lets the load reach the network and answers it with a picture of that many pixels.
    void answer(int width, int height, Color color = Color::redColor())
    {
        process.runUntilIdle();
        // A failed ASSERT returns from this helper but not from the test that called it, so
        // callers check the image themselves.
        ASSERT_TRUE(fake.respondLatest(200, Image::filled(color, { double(width), double(height) })->pngData()));
        process.runUntilIdle();
    }

    testsupport::TestProcess process;
    // Refers into the process, so it must be declared after it.
    testsupport::FakeTransport& fake = process.transport();
    std::shared_ptr<Image> placeholder = Image::filled(Color::blueColor(), { 30, 20 });
};

std::string address(int n) { return "http://127.0.0.1/pics/" + std::to_string(n) + ".png"; }

}

TEST_F(ImageViewAdditionsTest, FitsThePictureOnlyWhenItsProportionsDifferFromTheView)
{
    // The picture's size is divided by the view's, side by side. 600 x 300 in 300 x 300 gives 2
    // and 1, so it is brought to the view's proportions as 300 x 300; 400 x 400 in 100 x 50 gives
    // 4 and 8 and becomes 400 x 200. Ratios as near as 2.0 and 2.13 count as equal. A view with a
    // zero side has no usable ratio and takes the picture unchanged.
    struct Case {
        const char* name;
        Size view;
        int width;
        int height;
        Size shown;
    } cases[] = {
        { "ratios 2.0 and 1.0", { 300, 300 }, 600, 300, { 300, 300 } },
        { "ratios 2.0 and 2.13", { 300, 300 }, 600, 640, { 600, 640 } },
        { "larger both ways", { 100, 50 }, 400, 400, { 400, 200 } },
        { "the screen's size", { 320, 568 }, 600, 300, { 600, 300 } },
        { "no width", { 0, 100 }, 600, 300, { 600, 300 } },
        { "no height", { 100, 0 }, 600, 300, { 600, 300 } },
    };
    int n = 0;
    for (const auto& c : cases) {
        auto view = std::make_shared<CountingImageView>(ui::Rect { { 10, 40 }, c.view });
        ImageViewAdditions::setImageModifyActionWithURL_placeholderImage(view, address(++n), placeholder);
        EXPECT_EQ(view->image(), placeholder) << c.name;
        // Lets the placeholder's own layout happen first, so that the count taken next rises only
        // through the loaded picture.
        process.runUntilIdle();
        const int layouts = view->layouts;
        answer(c.width, c.height);
        ASSERT_TRUE(view->image()) << c.name;
        EXPECT_EQ(view->image()->size(), c.shown) << c.name;
        EXPECT_GT(view->layouts, layouts) << c.name;
    }
}

TEST_F(ImageViewAdditionsTest, BlursThePlaceholderAndThenThePicture)
{
    auto view = std::make_shared<CountingImageView>(ui::Rect { 0, 0, 100, 100 });
    ImageViewAdditions::setBoxblurImageWithURL_placeholderImage(view, address(1), placeholder);
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->pixels(), ImageExtend::boxblurImageWithBlur(placeholder, 0.3)->pixels());
    process.runUntilIdle();
    const int layouts = view->layouts;

    answer(40, 30, Color::greenColor());
    ASSERT_TRUE(view->image());
    // The picture keeps its 40 x 30 in a 100 x 100 view: this load blurs but doesn't fit.
    EXPECT_EQ(view->image()->size(), (Size { 40, 30 }));
    auto expected = ImageExtend::boxblurImageWithBlur(Image::filled(Color::greenColor(), { 40, 30 }), 0.3);
    // Pixels can be compared exactly because PNG is lossless, so the loaded picture equals the one
    // filled here.
    EXPECT_EQ(view->image()->pixels(), expected->pixels());
    EXPECT_GT(view->layouts, layouts);
}

TEST_F(ImageViewAdditionsTest, WithoutAnAddressOrAPictureThePlaceholderStays)
{
    auto fitted = std::make_shared<ImageView>(ui::Rect { 0, 0, 300, 300 });
    auto blurred = std::make_shared<ImageView>(ui::Rect { 0, 0, 300, 300 });
    ImageViewAdditions::setImageModifyActionWithURL_placeholderImage(fitted, "", placeholder);
    ImageViewAdditions::setBoxblurImageWithURL_placeholderImage(blurred, "", placeholder);
    process.runUntilIdle();
    EXPECT_TRUE(fake.requests().empty());
    EXPECT_EQ(fitted->image(), placeholder);
    EXPECT_EQ(blurred->image()->size(), placeholder->size());

    ImageViewAdditions::setImageModifyActionWithURL_placeholderImage(fitted, address(1), placeholder);
    ImageViewAdditions::setBoxblurImageWithURL_placeholderImage(blurred, address(2), placeholder);
    // Kept to show that a failed load leaves this very image in place instead of blurring again.
    auto blurredPlaceholder = blurred->image();
    process.runUntilIdle();
    // Index 0 is the fitted load and 1 the blurred one, in the order they were started. One fails
    // with a status and the other without a connection.
    ASSERT_TRUE(fake.respondTo(0, 404, "missing"));
    ASSERT_TRUE(fake.failAt(1, net::UrlError::NotConnectedToInternet));
    process.runUntilIdle();
    EXPECT_EQ(fitted->image(), placeholder);
    EXPECT_EQ(blurred->image(), blurredPlaceholder);

    // Without a placeholder the old image is cleared, not left standing.
    ImageViewAdditions::setBoxblurImageWithURL_placeholderImage(blurred, address(3), nullptr);
    EXPECT_EQ(blurred->image(), nullptr);
}

TEST_F(ImageViewAdditionsTest, ANewLoadOnTheViewStopsTheRunningOne)
{
    auto view = std::make_shared<ImageView>(ui::Rect { 0, 0, 300, 300 });
    ImageViewAdditions::setImageModifyActionWithURL_placeholderImage(view, address(1), placeholder);
    // The first request has to reach the transport before the second load starts, or there would
    // be nothing to mark as cancelled.
    process.runUntilIdle();
    ImageViewAdditions::setBoxblurImageWithURL_placeholderImage(view, address(2), placeholder);
    process.runUntilIdle();
    ASSERT_EQ(fake.requests().size(), 2u);
    // The two kinds of load replace one another, so a late answer to the first can't overwrite the
    // second.
    EXPECT_TRUE(fake.requests()[0].cancelled);

    ui::WebImage::cancelImageLoad(*view);
    EXPECT_TRUE(fake.requests()[1].cancelled);
    EXPECT_EQ(view->image()->pixels(), ImageExtend::boxblurImageWithBlur(placeholder, 0.3)->pixels());
}

TEST_F(ImageViewAdditionsTest, TheFittedLoadKeepsItsViewAndTheBlurredOneDoesNot)
{
    auto fitted = std::make_shared<ImageView>(ui::Rect { 0, 0, 300, 300 });
    std::weak_ptr<ImageView> fittedAlive = fitted;
    ImageViewAdditions::setImageModifyActionWithURL_placeholderImage(fitted, address(1), placeholder);
    fitted.reset();
    // The test has given up its pointer, so the running load is what keeps the view alive.
    EXPECT_FALSE(fittedAlive.expired());
    answer(600, 300);
    EXPECT_TRUE(fittedAlive.expired()); // let go once the picture was shown

    auto blurred = std::make_shared<ImageView>(ui::Rect { 0, 0, 300, 300 });
    std::weak_ptr<ImageView> blurredAlive = blurred;
    ImageViewAdditions::setBoxblurImageWithURL_placeholderImage(blurred, address(2), placeholder);
    blurred.reset();
    EXPECT_TRUE(blurredAlive.expired());
    process.runUntilIdle();
    // The request outlives its view and still gets an answer, so its completion has to cope with a
    // view that is gone.
    ASSERT_EQ(fake.pendingCount(), 1u);
    ASSERT_TRUE(fake.respondLatest(200, placeholder->pngData()));
    process.runUntilIdle(); // nothing to show it in, and nothing breaks
}
