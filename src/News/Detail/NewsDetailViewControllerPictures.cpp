// The article's pictures in the gallery, and its video played inline and full screen.

#include "News/Detail/NewsDetailViewController.h"

#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/PaperContentImageEntity.h"
#include "Model/Request/HttpNewsDetail.h"
#include "News/Detail/VideoCell.h"
#include "Shell/MLNavigationController.h"
#include "Views/MPMediaPlayerView.h"
#include "Views/PlexoPhotoView.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"

#include <numbers>

namespace {

constexpr double kZoomSeconds = 0.5;
constexpr double kFullScreenSeconds = 0.3;
// Body pictures carry their index in the body above this tag.
constexpr int kBodyPictureTag = 2000;
// The table cell of a printed-paper picture keeps its picture under this tag.
constexpr int kPaperPictureTag = 100;
constexpr int kVideoSection = 2;
constexpr int kVideoRow = 1;

void setDragBack(const std::shared_ptr<ui::NavigationController>& navigation, bool enabled)
{
    if (auto dragBack = std::dynamic_pointer_cast<MLNavigationController>(navigation))
        dragBack->canDragBack = enabled;
}

}

// --- The gallery ---

std::shared_ptr<ui::ImageView> NewsDetailViewController::bodyPicture(int64_t index) const
{
    if (!contentCoverView)
        return nullptr;
    return std::dynamic_pointer_cast<ui::ImageView>(contentCoverView->viewWithTag(kBodyPictureTag + static_cast<int>(index)));
}

void NewsDetailViewController::tap(ui::GestureRecognizer& recognizer)
{
    if (auto* tapped = recognizer.view())
        weixinLargePhotoAnimation(bodyPicture(tapped->tag() - kBodyPictureTag));
}

void NewsDetailViewController::weixinLargePhotoAnimation(const std::shared_ptr<ui::ImageView>& picture)
{
    if (picture)
        zoomIntoGallery(picture, true, picture->tag() - kBodyPictureTag);
}

void NewsDetailViewController::paperImgClicked(int row)
{
    auto cell = tableview->cellForRowAtIndexPath({ 1, row });
    auto picture = cell ? std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kPaperPictureTag)) : nullptr;
    if (picture)
        zoomIntoGallery(picture, false, row);
}

// A copy of the picture grows from its place to the whole window over a black cover, then the
// gallery opens at `start` and the cover goes.
void NewsDetailViewController::zoomIntoGallery(const std::shared_ptr<ui::ImageView>& picture, bool keepContentMode, int64_t start)
{
    auto window = ui::Application::shared().keyWindow();
    if (!window)
        return;
    auto cover = std::make_shared<ui::View>(window->bounds());
    cover->setBackgroundColor(ui::Color::blackColor());
    cover->setAlpha(0);
    auto copy = std::make_shared<ui::ImageView>(picture->convertRectTo(picture->bounds(), window.get()));
    copy->setImage(picture->image());
    if (keepContentMode)
        copy->setContentMode(picture->contentMode());
    cover->addSubview(copy);
    window->addSubview(cover);
    ui::View::animate(kZoomSeconds, [&] {
        copy->setFrame(window->bounds());
        copy->setContentMode(ui::ContentMode::ScaleAspectFit);
        cover->setAlpha(1);
    }, [weak = weak_from_this(), cover, start](bool) {
        cover->removeFromSuperview();
        auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock());
        auto navigation = self ? self->navigationController() : nullptr;
        if (!navigation)
            return;
        auto gallery = PlexoPhotoScrollViewController::initWithDataSource_andStartWithPhotoAtIndex(self, static_cast<uint64_t>(start));
        gallery->delegate = self;
        navigation->pushViewController(gallery, false);
        setDragBack(navigation, false);
    });
}

// A picture-group article is read in the group gallery, which this screen serves.
void NewsDetailViewController::showGroupGallery(bool /*first*/)
{
    showGroupPics = true;
    if (groupPicController) {
        groupPicController->reloadDataAction();
        return;
    }
    auto navigation = navigationController();
    if (!navigation)
        return;
    // A stored copy is drawn while this screen is itself being pushed, before its view is in the
    // window: the gallery goes on top once that push has ended, or it is lost under this screen.
    if (!view()->window()) {
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        base::RunLoop::main().after(0, [weak] {
            if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()); self && self->view()->window())
                self->showGroupGallery(true);
        });
        return;
    }
    auto self = std::static_pointer_cast<NewsDetailViewController>(shared_from_this());
    groupPicController = PlexoPhotoScrollViewController::initWithDataSource_andStartWithPhotoAtIndex(self, 0);
    groupPicController->delegate = self;
    groupPicController->showGroupPic = true;
    groupPicController->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(groupPicController, false);
}

void NewsDetailViewController::photoDidClicked_photoIndex_fakeImgView(PlexoPhotoScrollViewController& gallery, int32_t index,
    const std::shared_ptr<ui::ImageView>& fakeImgView)
{
    if (showGroupPics)
        return;
    auto navigation = gallery.navigationController();
    setDragBack(navigation, true);
    if (navigation)
        navigation->popViewControllerAnimated(false);
    if (!fakeImgView)
        return;
    // A printed-paper article has no body picture: the picture shrinks to the window's corner.
    ui::Rect target;
    auto window = ui::Application::shared().keyWindow();
    if (auto place = bodyPicture(index); place && window)
        target = place->convertRectTo(place->bounds(), window.get());
    std::weak_ptr<ui::View> backdrop = fakeImgView->superview();
    ui::View::animate(kZoomSeconds, [&] {
        fakeImgView->setFrame(target);
        if (auto back = backdrop.lock())
            back->setAlpha(0);
    }, [fakeImgView, backdrop](bool) {
        fakeImgView->removeFromSuperview();
        if (auto back = backdrop.lock())
            back->removeFromSuperview();
    });
}

int64_t NewsDetailViewController::numberOfPhotos()
{
    auto article = ndUnit();
    if (!article)
        return 0;
    return static_cast<int64_t>(showGroupPics ? article->picsgroup.size() : article->imgs.size());
}

void NewsDetailViewController::imageAtIndex_photoView(int64_t index, PlexoPhotoView& page)
{
    auto article = ndUnit();
    if (!article || index < 0 || index >= numberOfPhotos())
        return;
    const auto at = static_cast<size_t>(index);
    if (showGroupPics) {
        const auto& entry = article->picsgroup[at];
        page.setImageWithURL(entry.is_object() && entry.contains("url") && entry["url"].is_string() ? entry["url"].get<std::string>() : "");
        return;
    }
    const auto& image = article->imgs[at];
    if (const auto* address = std::get_if<std::string>(&image))
        page.setImageWithURL(*address);
    else if (const auto& record = std::get<std::shared_ptr<PaperContentImageEntity>>(image))
        page.setImageWithURL(record->urlString);
}

std::string NewsDetailViewController::imageDescriptionAtIndex(int64_t index)
{
    auto article = ndUnit();
    if (!showGroupPics || !article || article->picsgroup.empty())
        return {};
    const auto at = static_cast<size_t>(std::clamp<int64_t>(index, 0, static_cast<int64_t>(article->picsgroup.size()) - 1));
    const auto& entry = article->picsgroup[at];
    return entry.is_object() && entry.contains("alt") && entry["alt"].is_string() ? entry["alt"].get<std::string>() : "";
}

std::string NewsDetailViewController::detailBigTitleAtIndex(int64_t)
{
    return showGroupPics && ndUnit() ? ndUnit()->title : std::string();
}

int64_t NewsDetailViewController::getCommentNum()
{
    return ndUnit() ? ndUnit()->cmtnum : 0;
}

void NewsDetailViewController::doCommentAction()
{
    if (ndUnit() && ndUnit()->cmtlogin != 0)
        login();
    else if (groupPicController)
        groupPicController->showCommentViewAction();
}

// --- The video ---

std::shared_ptr<ui::TableViewCell> NewsDetailViewController::videoCell()
{
    auto made = std::dynamic_pointer_cast<VideoCell>(tableview->dequeueReusableCell(VideoCell::kIdentifier));
    if (!made) {
        made = std::make_shared<VideoCell>();
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        made->playbutton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
            if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
                self->playVideo();
        });
    }
    if (videoPicImage)
        made->imgview->setImage(videoPicImage);
    return made;
}

void NewsDetailViewController::makeVideoImg(const std::string& address)
{
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ui::WebImage::load(address, [weak](std::shared_ptr<ui::Image> image) {
        auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock());
        if (!self || !image)
            return;
        self->videoPicImage = image;
        if (self->tableview->numberOfSections() > kVideoSection
            && self->tableview->numberOfRowsInSection(kVideoSection) == 3) {
            if (auto row = std::dynamic_pointer_cast<VideoCell>(self->tableview->cellForRowAtIndexPath({ kVideoSection, kVideoRow })))
                row->imgview->setImage(image);
        }
    });
}

void NewsDetailViewController::playVideo()
{
    if (videoPlayEmbeddedRect.width() == 0)
        videoPlayEmbeddedRect = VideoCell::playerRect(tableview->rectForRowAtIndexPath({ kVideoSection, kVideoRow }));
    if (mPlayView) {
        mPlayView->stopMediaAction();
        mPlayView->removeFromSuperview();
        mPlayView = nullptr;
    }
    mPlayView = MPMediaPlayerView::initWithFrame_mediaUrl(videoPlayEmbeddedRect, videoUrl);
    mPlayView->changeDelegate = std::static_pointer_cast<NewsDetailViewController>(shared_from_this());
    tableview->addSubview(mPlayView);
    mPlayView->doPrepareAction();
}

void NewsDetailViewController::changeViewFrameAction(bool fullScreen)
{
    if (!mPlayView)
        return;
    mPlayView->removeFromSuperview();
    if (fullScreen)
        view()->addSubview(mPlayView);
    else
        tableview->addSubview(mPlayView);
    changeStatusBarAction(!fullScreen);
    deallNavPanGestureAction(!fullScreen);
    const ui::Rect screen = ui::Screen::main().bounds();
    ui::View::animate(kFullScreenSeconds, [&] {
        mPlayView->setTransform(fullScreen ? ui::AffineTransform::makeRotation(std::numbers::pi / 2) : ui::AffineTransform::identity());
        mPlayView->setFrame(fullScreen ? screen : videoPlayEmbeddedRect);
        mPlayView->resetToolsViewAction(fullScreen);
    }, [weak = weak_from_this(), fullScreen](bool) {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            self->changeStatusBarAction(!fullScreen);
    });
}

void NewsDetailViewController::changeStatusBarAction(bool show)
{
    ui::Application::shared().setStatusBarHidden(!show);
    statusBarHidden = !show;
}
