// The walk's steps through the picture gallery: a plain gallery over the pictures of the demo
// server's picture-group article, paged, zoomed and saved from, then the same pictures as a group
// with their captions and the comment panel.
#include "app/WalkParts.h"

#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Util/SystemUtils.h"
#include "Shell/MLNavigationController.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "Views/PlexoPhotoView.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

namespace walkpart {

namespace {

// The demo article whose body is a picture group.
constexpr const char* kGroupArticle = "1033";

}

// The opener of the walk's galleries: the pictures and captions of the group article, and the
// close of a plain gallery (it pops the gallery and drops the picture it was handed).
struct GalleryWalk : PlexoPhotoBrowserDataSource, PlexoPhotoScrollViewControllerDelegate {
    std::string title;
    std::vector<std::string> urls;
    std::vector<std::string> captions;
    std::shared_ptr<HttpNewsDetail> request;
    bool answered = false;
    std::shared_ptr<PlexoPhotoScrollViewController> gallery;
    std::weak_ptr<ui::NavigationController> navigation;

    int64_t numberOfPhotos() override { return int64_t(urls.size()); }
    void imageAtIndex_photoView(int64_t index, PlexoPhotoView& page) override { page.setImageWithURL(urls[size_t(index)]); }
    bool isCollectAction() override { return false; }
    bool isGoodAction() override { return false; }
    int64_t getCommentNum() override { return 3; }
    std::string imageDescriptionAtIndex(int64_t index) override { return captions[size_t(std::max<int64_t>(index, 0))]; }
    std::string detailBigTitleAtIndex(int64_t) override { return title; }

    void photoDidClicked_photoIndex_fakeImgView(PlexoPhotoScrollViewController&, int32_t,
        const std::shared_ptr<ui::ImageView>& fakeImgView) override
    {
        if (auto stack = navigation.lock()) {
            if (auto dragBack = std::dynamic_pointer_cast<MLNavigationController>(stack))
                dragBack->canDragBack = true;
            stack->popViewControllerAnimated(false);
        }
        if (fakeImgView && fakeImgView->superview())
            fakeImgView->superview()->removeFromSuperview();
    }

    bool currentPictureArrived() const
    {
        const auto& pages = gallery->photoViews();
        const int64_t index = std::max<int64_t>(gallery->currentIndex(), 0);
        return size_t(index) < pages.size() && pages[size_t(index)] && pages[size_t(index)]->imageView_()->image();
    }
};

Result gallery(WalkReader& r, Step& step)
{
    auto opener = std::make_shared<GalleryWalk>();
    r.slot<GalleryWalk>() = opener;
    auto navigation = r.homeNavigation();
    if (!navigation) {
        step.shown = "no home screen";
        return Result::Failed;
    }
    opener->navigation = navigation;

    opener->request = std::make_shared<HttpNewsDetail>();
    opener->request->url = ApiConfig::apiUrl(base::Text::format("news.php?m=detail&id=%s", kGroupArticle));
    opener->request->setReplyHandlers<GalleryWalk>(
        opener,
        [](GalleryWalk& walk, HttpBase& reply) {
            walk.answered = true;
            auto& detail = static_cast<HttpNewsDetail&>(reply);
            if (!detail.newsdetailunit)
                return;
            walk.title = detail.newsdetailunit->title;
            for (const auto& picture : detail.newsdetailunit->picsgroup) {
                walk.urls.push_back(base::Json::textOr(picture, "url"));
                walk.captions.push_back(base::Json::textOr(picture, "alt"));
            }
        },
        [](GalleryWalk& walk, HttpBase&) { walk.answered = true; });
    opener->request->startAFAsynHttpFormData(WalkReader::requestFields());
    if (!r.waitFor([opener] { return opener->answered; }) || opener->urls.empty()) {
        step.shown = "no picture group from the server";
        return Result::Failed;
    }

    // Opened on the second picture, as a tap on it would.
    opener->gallery = PlexoPhotoScrollViewController::initWithDataSource_andStartWithPhotoAtIndex(opener, 1);
    opener->gallery->delegate = opener;
    navigation->pushViewController(opener->gallery, false);
    const bool shown = r.waitFor([opener] { return opener->currentPictureArrived(); });
    step.shown = base::Text::format("%s, picture %s", opener->title.c_str(), opener->gallery->numberLabel()->text().c_str());
    return shown ? Result::Passed : Result::Failed;
}

Result galleryPage(WalkReader& r, Step& step)
{
    auto opener = r.slot<GalleryWalk>();
    if (!opener || !opener->gallery)
        return Result::Failed;
    const auto& scroll = opener->gallery->scrollView();
    scroll->setContentOffset({ 2 * scroll->frame().width(), 0 });
    const bool shown = r.waitFor([opener] { return opener->currentPictureArrived(); });
    step.shown = "paged to picture " + opener->gallery->numberLabel()->text();
    return shown && opener->gallery->currentIndex() == 2 ? Result::Passed : Result::Failed;
}

Result galleryZoom(WalkReader& r, Step& step)
{
    auto opener = r.slot<GalleryWalk>();
    if (!opener || !opener->gallery)
        return Result::Failed;
    ui::TouchDispatcher fingers(r.app()->window);
    const ui::Point point { 160, 300 };
    for (int finger = 1; finger <= 2; ++finger) {
        fingers.touchesBegan({ { finger, point } });
        fingers.touchesEnded({ { finger, point } });
    }
    const auto& page = opener->gallery->photoViews()[2];
    const bool zoomed = r.waitFor([page] { return page->isZoomed(); });
    step.shown = base::Text::format("double tap: zoom %.1f", page->zoomScale());
    return zoomed ? Result::Passed : Result::Failed;
}

Result gallerySave(WalkReader& r, Step& step)
{
    auto opener = r.slot<GalleryWalk>();
    if (!opener || !opener->gallery)
        return Result::Failed;
    services::FolderPhotoAlbum album;
    const size_t before = album.items().size();
    opener->gallery->saveButton()->sendActions(ui::ControlEvent::TouchUpInside);
    const bool saved = r.waitFor([&] { return album.items().size() > before; });
    step.shown = saved ? "saved as " + album.items().back().filename().string() : "nothing in the album";
    return saved ? Result::Passed : Result::Failed;
}

Result groupGallery(WalkReader& r, Step& step)
{
    auto opener = r.slot<GalleryWalk>();
    auto navigation = opener ? opener->navigation.lock() : nullptr;
    if (!navigation || !opener->gallery)
        return Result::Failed;
    opener->gallery->goback();
    // The save's notice goes by itself first.
    if (!r.waitFor([&r] { return !ui::Notice::noticeOn(*r.app()->window); })) {
        step.shown = "the save's notice stays";
        return Result::Failed;
    }
    opener->gallery = PlexoPhotoScrollViewController::initWithDataSource_andStartWithPhotoAtIndex(opener, 0);
    opener->gallery->showGroupPic = true;
    opener->gallery->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(opener->gallery, false);
    const bool shown = r.waitFor([opener] { return opener->currentPictureArrived(); });
    step.shown = base::Text::format("%zu captions, \"%s\"", opener->captions.size(), opener->captions[0].c_str());
    return shown ? Result::Passed : Result::Failed;
}

Result commentPanel(WalkReader& r, Step& step)
{
    auto opener = r.slot<GalleryWalk>();
    if (!opener || !opener->gallery)
        return Result::Failed;
    opener->gallery->showCommentViewAction();
    auto panel = opener->gallery->popview();
    if (!panel)
        return Result::Failed;
    panel->commentTextView()->setText("老街巷里的年味真浓");
    const bool above = panel->frame().maxY() <= ui::Keyboard::shownFrame().minY();
    const bool typing = panel->commentTextView()->isFirstResponder() && ui::Keyboard::isVisible();
    step.shown = above ? "comment panel above the keyboard" : "comment panel under the keyboard";
    return above && typing ? Result::Passed : Result::Failed;
}

Result galleryClosed(WalkReader& r, Step& step)
{
    auto opener = r.slot<GalleryWalk>();
    auto navigation = opener ? opener->navigation.lock() : nullptr;
    if (!navigation || !opener->gallery)
        return Result::Failed;
    if (auto panel = opener->gallery->popview())
        panel->close();
    navigation->popToRootViewControllerAnimated(false);
    const bool closed = r.waitFor([opener] { return !opener->gallery->transparentblackBkView(); });
    r.slot<GalleryWalk>().reset();
    step.shown = "back on the home screen";
    return closed ? Result::Passed : Result::Failed;
}

const WalkPart& galleryPart()
{
    static const WalkPart part {
        .name = "gallery",
        .description = "the demo picture group paged, zoomed, a picture saved to the album, the group with its captions and comment panel",
        .steps = {
            { "gallery", gallery },
            { "gallery page", galleryPage },
            { "gallery zoom", galleryZoom },
            { "gallery save", gallerySave },
            { "group gallery", groupGallery },
            { "comment panel", commentPanel },
            { "gallery closed", galleryClosed },
        },
    };
    return part;
}
}
