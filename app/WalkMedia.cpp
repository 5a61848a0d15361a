// The walk's steps through the shared media views: the inline video player on the demo video,
// paused and played again by its button, and the multi-photo picker over a library of the demo
// pictures with two photos ticked.

#include "app/WalkParts.h"
#include "app/WalkViews.h"
#include "app/WalkedList.h"

#include "Model/Request/ApiConfig.h"
#include "Shell/Base/ParentController.h"
#include "Views/MPMediaPlayerView.h"
#include "Views/MultipleSelectImageController.h"
#include "Views/ZelkAssetCell.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/HttpTransport.h"
#include "platform/services/FolderPhotoLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace walkpart {

namespace {

namespace fs = std::filesystem;

// Where the player stands, 20 points under the common title bar.
const ui::Rect kPlayerFrame { 10, 84, 300, 228 };
// How far into the video the picture is taken.
constexpr double kVideoSeconds = 1.0;

// The reader's photos: demo pictures, one an hour apart from the newest down; copies of the
// gallery pictures also sit in an album, where they are photos of their own.
constexpr const char* kPhotos[] = { "n1001.jpg", "n1004.jpg", "g1033_1.jpg", "n1008.jpg", "g1033_2.jpg", "n1020.jpg",
    "video_hill.jpg", "g1033_3.jpg" };
constexpr const char* kAlbum = "Trips";
constexpr double kNewestPhoto = 1449990000;

// The walk's own screen, pushed on the home stack: the player's owner under the common title bar,
// as the article's video row is one (the tools walk plays the video there). As the article does
// once its video is tapped, it prepares the player when it first appears, and it stops the player
// when it leaves.
class PlayerScreen final : public ParentController {
public:
    std::shared_ptr<MPMediaPlayerView> player;

    void viewWillAppear(bool animated) override
    {
        ParentController::viewWillAppear(animated);
        if (statusView)
            statusView->setHidden(false);
        if (!m_prepared) {
            m_prepared = true;
            player->doPrepareAction();
        }
    }
    void viewWillDisappear(bool animated) override
    {
        player->stopMediaAction();
        ParentController::viewWillDisappear(animated);
    }
    void backButtonClicked() override { goback(); }

protected:
    void viewDidLoad() override
    {
        ParentController::viewDidLoad();
        view()->setBackgroundColor(ui::Color::whiteColor());
        showCommonNaiviTitleAction();
        titleLabel->setText("视频");
        player = MPMediaPlayerView::initWithFrame_mediaUrl(kPlayerFrame, ApiConfig::rootUrl("media/hill.mp4"));
        view()->addSubview(player);
    }

private:
    bool m_prepared = false;
};

// The reader taps the player's play/pause button, first bringing its tool bar back with a tap on
// the video when it has hidden; true when the player then plays (`play`) or stands still.
bool tapPlayButton(WalkReader& r, MPMediaPlayerView& player, bool play)
{
    if (player.toolBarStatus() != PlayerToolBarState::Shown) {
        r.tap(*player.actionButton);
        if (!r.waitFor([&player] { return player.toolBarStatus() == PlayerToolBarState::Shown; }))
            return false;
    }
    r.tap(*player.playButton);
    return player.mPlayer->playing() == play;
}

}

Result videoPlayer(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    if (!navigation) {
        step.shown = "no home stack";
        return Result::Failed;
    }
    auto screen = std::make_shared<PlayerScreen>();
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, false);
    auto player = screen->player;
    // Ready, it plays by itself; the reader pauses it at once, plays it again and pauses it a
    // little after the first second.
    if (!player || !r.waitFor([&] { return player->toolBarStatus() == PlayerToolBarState::Shown && player->mPlayer->playing(); })) {
        step.shown = "the video did not play: " + ApiConfig::rootUrl("media/hill.mp4");
        return Result::Failed;
    }
    if (!tapPlayButton(r, *player, false) || !tapPlayButton(r, *player, true)) {
        step.shown = "the play button did not pause and play the video";
        return Result::Failed;
    }
    if (!r.waitFor([&] { return player->mPlayer->currentTime() >= kVideoSeconds; }) || !tapPlayButton(r, *player, false)) {
        step.shown = base::Text::format("the video did not stop after %.0f s", kVideoSeconds);
        return Result::Failed;
    }
    auto frame = player->player()->currentFrame();
    if (!frame) {
        step.shown = "no picture decoded";
        return Result::Failed;
    }
    step.facts.counts["video width"] = frame->pixelWidth();
    step.facts.counts["video height"] = frame->pixelHeight();
    step.facts.numbers["video seconds"] = player->mPlayer->currentTime();
    step.shown = base::Text::format("%dx%d video at %.1f s, %s", frame->pixelWidth(), frame->pixelHeight(),
        player->mPlayer->currentTime(), player->timeLabel->text().c_str());
    return Result::Passed;
}

Result photoPicker(WalkReader& r, Step& step)
{
    auto window = r.app()->window();
    // The reader leaves the player's screen, which stops the video for good.
    if (walkviews::topAs<PlayerScreen>(r.homeNavigation()) && !backTo(r, nullptr)) {
        step.shown = "the player's screen stayed";
        return Result::Failed;
    }

    const int saved = addLibraryPhotos();

    // Presented as the walk's own: the screens that open the picker (a post with photos) do not
    // exist yet.
    auto picker = MultipleSelectImageController::initWithChooseArr({});
    picker->totalCount = 3;
    window->rootViewController()->presentViewController(picker, false);
    if (!waitForPickerGrid(r, *picker, step)) {
        step.shown += base::Text::format(" (%d photos saved)", saved);
        return Result::Failed;
    }
    // The reader ticks the first and the third photo of the first row.
    auto& table = *picker->contentTableView();
    for (size_t slot : { size_t(0), size_t(2) }) {
        auto row = std::dynamic_pointer_cast<ZelkAssetCell>(table.cellForRowAtIndexPath({ 0, 0 }));
        if (!row || !row->slots[slot].entity) {
            step.shown = base::Text::format("no photo %zu in the first row", slot + 1);
            return Result::Failed;
        }
        r.tap(*row->slots[slot].imageViewButton);
        base::RunLoop::main().runUntilIdle();
    }
    step.facts.counts["photos"] = int64_t(picker->showArray().size());
    step.facts.counts["rows"] = table.numberOfRowsInSection(0);
    step.facts.counts["chosen"] = int64_t(picker->selectArray().size());
    step.shown = base::Text::format("%zu photos in %d rows, %zu chosen", picker->showArray().size(),
        table.numberOfRowsInSection(0), picker->selectArray().size());
    return picker->selectArray().size() == 2 ? Result::Passed : Result::Failed;
}

bool waitForPickerGrid(WalkReader& r, MultipleSelectImageController& picker, Step& step)
{
    const bool filled = r.waitFor([&] { return picker.isViewLoaded() && picker.contentTableView()->numberOfRowsInSection(0) > 0; });
    if (!filled) {
        step.shown = "the grid stayed empty";
        return false;
    }
    auto& table = *picker.contentTableView();
    table.layoutIfNeeded();
    // The thumbnails are made off the loop; the reader waits for the first screen of them.
    const bool thumbnails = r.waitFor([&] {
        for (const auto& cell : table.visibleCells()) {
            auto row = std::dynamic_pointer_cast<ZelkAssetCell>(cell);
            for (size_t slot = 0; row && slot < ZelkAssetCell::slotCount; ++slot) {
                if (row->slots[slot].entity && !row->slots[slot].entity->thumImage)
                    return false;
            }
        }
        return true;
    });
    base::RunLoop::main().runUntilIdle();
    if (!thumbnails)
        step.shown = "the thumbnails did not arrive";
    return thumbnails;
}

int addLibraryPhotos()
{
    const fs::path folder = services::FolderPhotoLibrary::defaultFolder();
    std::error_code error;
    fs::create_directories(folder / kAlbum, error);
    int saved = 0;
    for (const char* name : kPhotos) {
        net::HttpRequest request;
        request.url = ApiConfig::rootUrl(std::string("pictures/") + name);
        const auto result = net::HttpTransport::shared().sendAndWait(request);
        if (!result.ok() || result.status != 200)
            continue;
        const fs::path file = folder / base::Text::format("IMG_%04d.JPG", saved + 1);
        std::ofstream(file, std::ios::binary) << result.body;
        const auto taken = std::chrono::system_clock::time_point(std::chrono::seconds(int64_t(kNewestPhoto - 3600 * saved)));
        fs::last_write_time(file, std::chrono::file_clock::from_sys(taken), error);
        if (std::string_view(name).starts_with("g1033"))
            fs::copy_file(file, folder / kAlbum / file.filename(), fs::copy_options::overwrite_existing, error);
        ++saved;
    }
    return saved;
}

const WalkPart& mediaPart()
{
    static const WalkPart part {
        .name = "media",
        .description = "the video player on the demo video and the photo picker",
        .steps = {
            { "video player", videoPlayer },
            { "photo picker", photoPicker },
        },
    };
    return part;
}
}
