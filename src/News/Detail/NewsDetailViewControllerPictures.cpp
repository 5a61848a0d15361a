// The article's pictures in the galleries (ArticleGallery), its comment page over the group
// gallery, and its video played inline and full screen.

#include "News/Detail/NewsDetailViewController.h"

#include "News/Detail/ArticleBodyColumn.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/PaperDetailPicTableViewCell.h"
#include "News/Detail/VideoCell.h"
#include "Views/MPMediaPlayerView.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebImage.h"

#include <numbers>

namespace {

// Opens the article's pictures in m_gallery and plays its video, inside the table or over the
// whole screen. makeVideoImg fetches the cover, videoCell shows it with a play button, and
// playVideo lays a player over that row. changeViewFrameAction moves this same player between the
// table and the screen's view, and stopVideo takes it down. The cover and the embedded rectangle
// are kept in members, so they outlast the cells that show them.
constexpr double kFullScreenSeconds = 0.3;
// The cover update and the player's rectangle both look up this section and row, so the two
// constants have to match where the table puts the video cell.
constexpr int kVideoSection = 2;
constexpr int kVideoRow = 1;

}

// --- The galleries ---

std::shared_ptr<ui::ImageView> NewsDetailViewController::bodyPicture(int64_t index) const
{
    return m_body ? m_body->picture(index) : nullptr;
}

void NewsDetailViewController::weixinLargePhotoAnimation(int64_t index)
{
    if (auto picture = bodyPicture(index))
        m_gallery->zoomIn(picture, true, index);
}

void NewsDetailViewController::paperImgClicked(int row)
{
    // The cast gives null when there is no cell for the row or it is of another kind, and the tap
    // is then ignored.
    auto cell = std::dynamic_pointer_cast<PaperDetailPicTableViewCell>(tableview->cellForRowAtIndexPath({ 1, row }));
    if (cell)
        m_gallery->zoomIn(cell->picImageView, false, row);
}

// A picture-group article is read in the group gallery.
void NewsDetailViewController::showGroupGallery(bool /*first*/)
{
    m_gallery->showGroup();
}

void NewsDetailViewController::pushCommentPage()
{
    auto navigation = navigationController();
    if (!commentPage || !navigation)
        return;
    // This is the same page object that makeCommentPage embedded, not a second one. Its gallery
    // mode is set before setToolView and the push, so its bar is set up for that mode before it
    // appears.
    commentPage->showGroupPics = m_gallery->groupMode();
    commentPage->setToolView();
    navigation->pushViewController(commentPage, true);
}

// --- The video ---

std::shared_ptr<ui::TableViewCell> NewsDetailViewController::videoCell()
{
    auto made = std::dynamic_pointer_cast<VideoCell>(tableview->dequeueReusableCell(VideoCell::kIdentifier));
    if (!made) {
        made = std::make_shared<VideoCell>();
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        // The handler is added only when a cell is made. A reused cell already has it, and adding
        // it again would start the video once per reuse. The weak pointer keeps the button from
        // holding the screen alive.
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
        // Stored even when the row can't be updated now, since videoCell puts it into the cell it
        // next hands out.
        self->videoPicImage = image;
        // The section count is tested first, so the row count is asked only of a section that
        // exists. The cover goes in only when that section has three rows.
        if (self->tableview->numberOfSections() > kVideoSection
            && self->tableview->numberOfRowsInSection(kVideoSection) == 3) {
            if (auto row = std::dynamic_pointer_cast<VideoCell>(self->tableview->cellForRowAtIndexPath({ kVideoSection, kVideoRow })))
                row->imgview->setImage(image);
        }
    });
}

void NewsDetailViewController::playVideo()
{
    // A zero width means the place has not been worked out yet. It is computed on the first play
    // and then reused, also for the return from full screen.
    if (videoPlayEmbeddedRect.width() == 0)
        videoPlayEmbeddedRect = VideoCell::playerRect(tableview->rectForRowAtIndexPath({ kVideoSection, kVideoRow }));
    // Takes down a player still on show, so pressing play again doesn't leave two of them over the
    // row.
    stopVideo();
    mPlayView = MPMediaPlayerView::initWithFrame_mediaUrl(videoPlayEmbeddedRect, videoUrl);
    mPlayView->changeDelegate = std::static_pointer_cast<NewsDetailViewController>(shared_from_this());
    tableview->addSubview(mPlayView);
    mPlayView->doPrepareAction();
}

void NewsDetailViewController::changeViewFrameAction(bool fullScreen)
{
    if (!mPlayView)
        return;
    // The player changes its parent because its two frames are measured differently: the embedded
    // rectangle lies in the table's content, the full-screen one in the screen's view.
    mPlayView->removeFromSuperview();
    if (fullScreen)
        view()->addSubview(mPlayView);
    else
        tableview->addSubview(mPlayView);
    changeStatusBarAction(!fullScreen);
    deallNavPanGestureAction(!fullScreen);
    const ui::Rect screen = ui::Screen::main().bounds();
    // The first block captures locals by reference, so it relies on being run before animate
    // returns. The completion comes later and holds the screen weakly.
    ui::View::animate(kFullScreenSeconds, [&] {
        mPlayView->setTransform(fullScreen ? ui::AffineTransform::makeRotation(std::numbers::pi / 2) : ui::AffineTransform::identity());
        mPlayView->setFrame(fullScreen ? screen : videoPlayEmbeddedRect);
        mPlayView->resetToolsViewAction(fullScreen);
    }, [weak = weak_from_this(), fullScreen](bool) {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            self->changeStatusBarAction(!fullScreen);
    });
}

void NewsDetailViewController::stopVideo()
{
    if (!mPlayView)
        return;
    mPlayView->stopMediaAction();
    mPlayView->removeFromSuperview();
    // Clearing the member makes a later changeViewFrameAction or stopVideo return at once.
    mPlayView = nullptr;
}

void NewsDetailViewController::changeStatusBarAction(bool show)
{
    ui::Application::shared().setStatusBarHidden(!show);
    statusBarHidden = !show;
}
