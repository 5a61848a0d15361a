/*
 * Opens the photo picker over a fake library and works it as a user would: tapping tiles, pressing
 * OK or cancelling, and reading what its delegate receives. Picker gathers the window, opener,
 * library and receiver; the library has to be filled or made to fail before open(), because
 * opening the picker is what lists it. The tests follow the choice from the handed-in records
 * through the tiles and the limit to the list handed back. The last test uses the folder library
 * with real files and the real clock instead.
 */
#include "Views/MultipleSelectImageController.h"

#include "Views/ZelkAssetCell.h"
#include "platform/base/Text.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/services/FolderPhotoLibrary.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"
#include "support/FakePhotoLibrary.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using testsupport::FakePhotoLibrary;

namespace {

// Stores one inner list per call, in the order handed over. An empty outer list therefore means
// the delegate was not called, which differs from being called with nothing chosen.
class Receiver final : public SelectImageDelegate {
public:
    std::vector<std::vector<std::string>> received;
    void multipleSelectAction(const std::vector<std::shared_ptr<ImageEntity>>& chosen) override
    {
        std::vector<std::string> names;
        for (const auto& entity : chosen)
            names.push_back(entity->idName);
        received.push_back(names);
    }
};

// Makes a chosen record with a name but no library asset behind it. The name alone ties it to a
// listed photo: "P1.JPG" matches the photo added as "P1".
std::shared_ptr<ImageEntity> handedIn(const std::string& idName)
{
    auto entity = std::make_shared<ImageEntity>();
    entity->idName = idName;
    entity->isChoose = true;
    return entity;
}

struct Picker {
    testsupport::TestProcess process { { .systemVersion = "8.1" } }; // with the status bar over the screen
    std::shared_ptr<FakePhotoLibrary> library = FakePhotoLibrary::install();
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::ViewController> opener = std::make_shared<ui::ViewController>();
    std::shared_ptr<MultipleSelectImageController> picker;

    // Photos P0 (newest) to P(count - 1) in the camera roll.
    void addPhotos(int count)
    {
        // Dates fall as the index rises (P0 at 100000, P1 at 99999), so newest-first order equals
        // index order and photo i sits in row i / 3, slot i % 3.
        services::PhotoGroup roll { "Camera Roll", {} };
        for (int i = 0; i < count; ++i)
            roll.assets.push_back(FakePhotoLibrary::photo("P" + std::to_string(i), 100000 - i));
        library->groups.push_back(roll);
    }

    void open(std::vector<std::shared_ptr<ImageEntity>> chosen = {}, int limit = 3)
    {
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
        picker = MultipleSelectImageController::initWithChooseArr(chosen);
        // The limit and the delegate are set before presenting, so they are in place when the view
        // loads. The second of simulated time lets the animated presentation finish.
        picker->totalCount = limit;
        picker->delegate = receiver;
        opener->presentViewController(picker, true);
        process.advance(1);
    }

    std::shared_ptr<ZelkAssetCell> row(int index)
    {
        auto& table = *picker->contentTableView();
        // Gives null when there is no cell or it is of another type, so check the result before
        // using its slots.
        return std::dynamic_pointer_cast<ZelkAssetCell>(table.cellForRowAtIndexPath({ 0, index }));
    }
    // Looks on the last window in the application's list, and is null when no notice is up.
    std::shared_ptr<ui::Notice> notice() { return ui::Notice::noticeOn(*ui::Application::shared().windows().back()); }
};

}

TEST(MultipleSelectImageController, ShowsTheLibraryInRowsOfThreeAndEmptiesReusedSlots)
{
    Picker p;
    p.addPhotos(31);
    p.open();
    auto& table = *p.picker->contentTableView();
    // 31 photos at three to a row make ten full rows and an eleventh holding one.
    ASSERT_EQ(table.numberOfRowsInSection(0), 11);
    auto first = p.row(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->slots[0].entity->idName, "P0.JPG");
    // Four gaps of 4 points (two edges, two between tiles) take 16 of the 320, leaving 304 / 3,
    // about 101.33 for each tile. The third tile starts at 2 × 101.33 + 12 = 214.67 and ends at
    // 316, 4 short of the edge. The division is not exact, hence the tolerance in expectFrame.
    const double side = (320 - 16) / 3.0;
    auto expectFrame = [](const ui::View& view, ui::Rect expected) {
        const ui::Rect frame = view.frame();
        EXPECT_NEAR(frame.minX(), expected.minX(), 1e-9);
        EXPECT_NEAR(frame.minY(), expected.minY(), 1e-9);
        EXPECT_NEAR(frame.width(), expected.width(), 1e-9);
        EXPECT_NEAR(frame.height(), expected.height(), 1e-9);
    };
    expectFrame(*first->slots[0].imageViewButton, { 4, 4, side, side });
    expectFrame(*first->slots[1].imageViewButton, { side + 8, 4, side, side });
    expectFrame(*first->slots[2].imageViewButton, { 2 * side + 12, 4, side, side });
    // In the tile's own coordinates: 22 wide from side - 27, so the mark ends 5 points from the
    // right edge, matching its 5 points from the top.
    expectFrame(*first->slots[2].statusImageView, { side - 27, 5, 22, 22 });
    // A row adds just the gap above its tiles; the gap below comes from the next row.
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({ 0, 1 }).height(), side + 4);

    // Scrolled to the end, the last row comes from a reused full row and shows one picture.
    table.scrollToRowAtIndexPath({ 0, 10 }, ui::TableViewScrollPosition::Bottom, false);
    table.layoutIfNeeded();
    auto last = p.row(10);
    ASSERT_TRUE(last);
    // Row 10, slot 0 is index 10 × 3 + 0 = 30, the last photo. The two slots after it must drop
    // their entity as well as hide, or a reused row would keep pictures from its earlier place.
    EXPECT_EQ(last->slots[0].entity->idName, "P30.JPG");
    EXPECT_FALSE(last->slots[0].imageViewButton->isHidden());
    EXPECT_FALSE(last->slots[1].entity);
    EXPECT_TRUE(last->slots[1].imageViewButton->isHidden());
    EXPECT_TRUE(last->slots[2].imageViewButton->isHidden());
}

TEST(MultipleSelectImageController, TicksAndUnticksAndHandsTheChosenListBackOnOk)
{
    Picker p;
    p.addPhotos(4);
    p.open({ handedIn("P1.JPG") });
    ASSERT_TRUE(p.picker->statusView);
    EXPECT_FALSE(p.picker->statusView->isHidden());
    EXPECT_EQ(p.picker->view()->subviews().back(), p.picker->statusView) << "the strip in front of the title bar";
    // The grid begins below the top 64 points and fills the remaining 504 of the 568.
    EXPECT_EQ(p.picker->contentTableView()->frame(), (ui::Rect { 0, 64, 320, 568 - 64 }));
    auto row = p.row(0);
    EXPECT_EQ(row->slots[1].statusImageView->image(), ui::Image::named("check_ok.png"));
    EXPECT_FALSE(row->slots[1].overView->isHidden());
    EXPECT_EQ(row->slots[0].statusImageView->image(), ui::Image::named("check_no.png"));
    EXPECT_TRUE(row->slots[0].overView->isHidden());

    row->slots[0].imageViewButton->sendActions(ui::ControlEvent::TouchUpInside);
    // A tap reloads the grid, so the row is fetched again instead of trusting the cell held from
    // before.
    row = p.row(0);
    EXPECT_EQ(row->slots[0].statusImageView->image(), ui::Image::named("check_ok.png"));
    // Two chosen: P1, handed in, and P0, just ticked. The next tap unticks P1, which leaves P0
    // alone for OK to hand back.
    EXPECT_EQ(row->selectImageCount, 2) << "the grid was reloaded";
    row->slots[1].imageViewButton->sendActions(ui::ControlEvent::TouchUpInside);

    p.picker->okAction();
    EXPECT_EQ(p.receiver->received, std::vector<std::vector<std::string>> { { "P0.JPG" } });
    p.process.advance(1);
    EXPECT_FALSE(p.opener->presentedViewController());
}

TEST(MultipleSelectImageController, AtTheLimitATapShowsTheNoticeForTwoSecondsAndChangesNothing)
{
    Picker p;
    p.addPhotos(5);
    p.open({ handedIn("P0.JPG"), handedIn("P1.JPG"), handedIn("P2.JPG") }, 3);
    // Row 1, slot 0 is P3, the first photo that was not handed in; the three places are already
    // taken.
    auto row = p.row(1);
    row->slots[0].imageViewButton->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(p.notice());
    EXPECT_EQ(p.notice()->text(), "最多选择3张照片");
    // Holds if the notice either ignores interaction or finds nothing under the point, so the grid
    // below can still be tapped.
    EXPECT_FALSE(p.notice()->isUserInteractionEnabled() && p.notice()->hitTest({ 1, 1 }));
    EXPECT_FALSE(row->slots[0].entity->isChoose);
    EXPECT_EQ(p.picker->selectArray().size(), 3u);
    p.process.advance(2.5);
    EXPECT_FALSE(p.notice());

    // Unticking one frees a place.
    p.row(0)->slots[2].imageViewButton->sendActions(ui::ControlEvent::TouchUpInside);
    p.row(1)->slots[0].imageViewButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(p.notice());
    EXPECT_EQ(p.picker->selectArray().size(), 3u);
    EXPECT_TRUE(p.row(1)->slots[0].entity->isChoose);
}

TEST(MultipleSelectImageController, ADeniedLibraryShowsTheAlertOnceAndOkStillHandsBackThePictures)
{
    Picker p;
    p.library->denyAccess();
    p.open({ handedIn("KEPT.JPG") });
    const auto& alerts = ui::Application::shared().visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->tag(), MultipleSelectImageController::deniedAlertTag);
    EXPECT_EQ(alerts[0]->title(), "");
    EXPECT_EQ(alerts[0]->message(), "获取照片库信息需要开启定位服务。\n步骤：设置>定位服务(开启)");
    ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
    EXPECT_EQ(p.picker->contentTableView()->numberOfRowsInSection(0), 0);
    // One listing attempt gives one alert; a denied library is not asked again.
    EXPECT_EQ(p.library->enumerations, 1);

    p.picker->okAction();
    // The chosen list starts from the handed-in records and does not depend on the listing, so
    // they survive even though the grid is empty.
    EXPECT_EQ(p.receiver->received, std::vector<std::vector<std::string>> { { "KEPT.JPG" } });
}

TEST(MultipleSelectImageController, AnyOtherFailureShowsNothingAndCancelHandsNothingBack)
{
    Picker p;
    p.library->failure = "The disk is gone";
    p.open();
    EXPECT_TRUE(ui::Application::shared().visibleAlerts().empty());
    p.picker->cancelButtonClicked();
    p.process.advance(1);
    // Nothing received at all, not even an empty list: cancelling does not call the delegate.
    EXPECT_TRUE(p.receiver->received.empty());
    EXPECT_FALSE(p.opener->presentedViewController());
}

// The program's own library over 200 photos of 3000 × 2000: the grid fills from the listing
// alone, and each shown tile's thumbnail arrives later, decoded off the loop at the tile's size.
TEST(MultipleSelectImageController, ListsTwoHundredLargePhotosWithoutDecodingOnTheLoop)
{
    namespace fs = std::filesystem;
    // Real time is needed because the thumbnails are decoded on other threads, which simulated
    // time would not wait for. The waits below are bounded at 10 and 20 seconds, so a missing
    // result fails the test instead of hanging it.
    testsupport::TestProcess process(testsupport::TestProcess::RealTime {});
    const fs::path folder = services::FolderPhotoLibrary::defaultFolder();
    fs::create_directories(folder);
    // Encoded once and written 200 times, which keeps the setup short while every file is still a
    // full-size photo.
    const std::string jpeg = ui::Image::filled(ui::Color::fromRGB255(40, 90, 160), { 3000, 2000 })->jpegData(0.8);
    for (int i = 0; i < 200; ++i)
        std::ofstream(folder / base::Text::format("IMG_%04d.JPG", i), std::ios::binary) << jpeg;

    auto window = std::make_shared<ui::Window>();
    auto opener = std::make_shared<ui::ViewController>();
    window->setRootViewController(opener);
    window->makeKeyAndVisible();
    // The grid's own marks are read once for the process, before the count.
    ui::Image::named("check_ok.png");
    ui::Image::named("check_no.png");
    // The counter belongs to this thread, so decoding on a worker leaves it unchanged and any
    // decode on the loop raises it.
    const uint64_t decodes = ui::imageDecodesOnThisThread();
    auto picker = MultipleSelectImageController::initWithChooseArr({});
    picker->totalCount = 3;
    opener->presentViewController(picker, false);
    ASSERT_TRUE(process.loop().runUntil(
        [&] { return picker->isViewLoaded() && picker->contentTableView()->numberOfRowsInSection(0) > 0; }, 10));
    auto& table = *picker->contentTableView();
    // 200 / 3 rounds up to 67: 66 full rows hold 198 photos and the last row holds two.
    EXPECT_EQ(table.numberOfRowsInSection(0), 67);
    table.layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<ZelkAssetCell>(table.cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(first);
    // The entity is kept rather than the cell, because the thumbnail arrives on the entity later.
    auto entity = first->slots[0].entity;
    ASSERT_TRUE(process.loop().runUntil([&] { return entity->thumImage != nullptr; }, 20));
    EXPECT_EQ(ui::imageDecodesOnThisThread(), decodes) << "nothing decoded on the loop";
    // A tile of 304 / 3 points at two pixels per point is 202.67, rounded to 203. The thumbnail is
    // square although the photo is 3:2.
    const int side = int(std::lround(ZelkAssetCell::slotSide(320) * 2));
    EXPECT_EQ(entity->thumImage->pixelWidth(), side);
    EXPECT_EQ(entity->thumImage->pixelHeight(), side);
}
