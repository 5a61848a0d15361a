// The walk's steps through the shared media views: the inline video player on the demo video,
// and the multi-photo picker over a library of the demo pictures.

#include "app/WalkParts.h"

#include "Model/Request/ApiConfig.h"
#include "Views/MPMediaPlayerView.h"
#include "Views/MultipleSelectImageController.h"
#include "Views/ZelkAssetCell.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/HttpTransport.h"
#include "platform/services/FolderPhotoLibrary.h"
#include "platform/ui/Window.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace walkpart {

namespace {

namespace fs = std::filesystem;

// The sheet that carries the player over the app, as the article screen's video row would.
constexpr int kVideoSheetTag = 6105;
// How far into the video the picture is taken.
constexpr double kVideoSeconds = 1.0;

// The reader's photos: demo pictures, one an hour apart from the newest down; the gallery
// pictures also sit in an album, so that one photo is in two groups.
constexpr const char* kPhotos[] = { "n1001.jpg", "n1004.jpg", "g1033_1.jpg", "n1008.jpg", "g1033_2.jpg", "n1020.jpg",
    "video_hill.jpg", "g1033_3.jpg" };
constexpr const char* kAlbum = "Trips";
constexpr double kNewestPhoto = 1449990000;

}

Result videoPlayer(WalkReader& r, Step& step)
{
    auto window = r.app()->window;
    auto sheet = std::make_shared<ui::View>(window->bounds());
    sheet->setBackgroundColor(ui::Color::whiteColor());
    sheet->setTag(kVideoSheetTag);
    window->addSubview(sheet);
    const std::string url = ApiConfig::rootUrl("media/hill.mp4");
    auto player = MPMediaPlayerView::initWithFrame_mediaUrl({ 10, 84, 300, 228 }, url);
    sheet->addSubview(player);
    player->doPrepareAction();

    const bool ready = r.waitFor([&] { return player->toolBarStatus() == 3 && player->mPlayer->currentTime() >= kVideoSeconds; });
    if (!ready) {
        step.shown = "the video did not play: " + url;
        return Result::Failed;
    }
    player->mPlayer->pause();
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
    auto window = r.app()->window;
    if (auto sheet = window->viewWithTag(kVideoSheetTag)) {
        for (const auto& view : sheet->subviews()) {
            if (auto player = std::dynamic_pointer_cast<MPMediaPlayerView>(view))
                player->stopMediaAction();
        }
        sheet->removeFromSuperview();
    }

    // The library: the demo pictures saved into the photo folder.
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

    auto picker = MultipleSelectImageController::initWithChooseArr({});
    picker->totalCount = 3;
    window->rootViewController()->presentViewController(picker, false);
    const bool filled = r.waitFor([&] { return picker->isViewLoaded() && picker->contentTableView()->numberOfRowsInSection(0) > 0; });
    if (!filled) {
        step.shown = base::Text::format("the grid stayed empty (%d photos saved)", saved);
        return Result::Failed;
    }
    // The reader ticks two photos.
    auto& table = *picker->contentTableView();
    table.layoutIfNeeded();
    if (auto row = std::dynamic_pointer_cast<ZelkAssetCell>(table.cellForRowAtIndexPath({ 0, 0 }))) {
        row->slots[0].imageViewButton->sendActions(ui::ControlEvent::TouchUpInside);
        row = std::dynamic_pointer_cast<ZelkAssetCell>(table.cellForRowAtIndexPath({ 0, 0 }));
        if (row)
            row->slots[2].imageViewButton->sendActions(ui::ControlEvent::TouchUpInside);
    }
    base::RunLoop::main().runUntilIdle();
    step.facts.counts["photos"] = int64_t(picker->showArray().size());
    step.facts.counts["rows"] = table.numberOfRowsInSection(0);
    step.facts.counts["chosen"] = int64_t(picker->selectArray().size());
    step.shown = base::Text::format("%zu photos in %d rows, %zu chosen", picker->showArray().size(),
        table.numberOfRowsInSection(0), picker->selectArray().size());
    return picker->selectArray().size() == 2 ? Result::Passed : Result::Failed;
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
