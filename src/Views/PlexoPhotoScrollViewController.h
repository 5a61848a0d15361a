#pragma once

#include "News/Detail/WriteCommentView.h"
#include "Shell/Base/ParentController.h"
#include "Views/PlexoPhotoBrowserDataSource.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace base {
struct Notification;
}

namespace ui {
class Button;
class ImageView;
class Label;
class PanGestureRecognizer;
class ScrollView;
class TapGestureRecognizer;
class View;
}

class PlexoPhotoScrollViewController;
class PlexoPhotoView;

namespace testsupport {
class PlexoPhotoScrollViewControllerTestApi;
}

// Receives the close of a plain gallery. The gallery neither pops nor dismisses itself: the
// delegate takes it off screen and disposes of the black view that holds the image view (already
// on the key window), usually zooming the image view back onto the opener's thumbnail.
class PlexoPhotoScrollViewControllerDelegate {
public:
    virtual ~PlexoPhotoScrollViewControllerDelegate() = default;
    // The current index and a full-window aspect-fit copy of its picture on black, or 0 and null
    // when there are no pictures.
    virtual void photoDidClicked_photoIndex_fakeImgView(PlexoPhotoScrollViewController& gallery, int32_t index,
        const std::shared_ptr<ui::ImageView>& fakeImgView) = 0;
};

// The picture gallery: a full-screen black screen that pages sideways through the opener's
// pictures, one zoomable PlexoPhotoView per page, with only the current page and its two
// neighbours alive.
//
// Plain mode: a thin bottom bar with a close button, the counter ("4/5") and, for pictures from
// the network (showLocalImage NO), a save button; a single tap on a picture closes.
// Group mode (showGroupPic YES): the way a picture-group article is read, with a title panel,
// a description sheet per picture that can be dragged and tapped, an action bar (back, comment,
// share, favourite, like), a picture-only view toggled by a single tap, and a comment panel that
// rises with the keyboard; the back button returns past the article to its opener, and a
// rightward drag on the first picture hands the pan to the drag-back.
//
// Group mode fills the base screen's topTitleView (the title panel) and titleLabel.
//
// The opener sets delegate and the flags before the view loads. Main thread only.
class PlexoPhotoScrollViewController : public ParentController,
                                       public ui::ScrollViewDelegate,
                                       public ui::GestureRecognizerDelegate,
                                       public ui::ActionSheetDelegate,
                                       public WriteCommentViewDelegate {
public:
    static constexpr const char* kCommentWantEvent = "commentWant";

    static std::shared_ptr<PlexoPhotoScrollViewController> initWithDataSource_andStartWithPhotoAtIndex(
        const std::shared_ptr<PlexoPhotoBrowserDataSource>& dataSource, uint64_t index);
    PlexoPhotoScrollViewController();
    ~PlexoPhotoScrollViewController() override;

    std::weak_ptr<PlexoPhotoScrollViewControllerDelegate> delegate;
    std::weak_ptr<PlexoPhotoBrowserDataSource> dataSource_;
    bool showGroupPic = false;
    bool showLocalImage = false;
    bool isPresentShow = false;
    int64_t statusBarStyle = 0;
    bool statusbarHidden = false;

    // Re-reads the pictures and starts again at the first.
    void reloadDataAction();
    // Plain mode: hands the current picture to the delegate. Group mode: back past the article.
    void goback();
    // Saves the current picture to the album, with "下载成功"; nothing without a picture.
    void saveImgTolocalAlbum();
    // A single tap on a group-mode page: toggles the picture-only view.
    void singleTapAction();
    void showAlertViewAction(const std::shared_ptr<ui::View>& view);

    // The chrome (a tool bar that this design never makes, so it never shows): hiding fades the
    // tool bar out at once, showing brings it back; the timer hides it once, 5.0 s after it starts.
    static constexpr double kChromeHideDelay = 5.0;
    void toggleChrome(bool hide);
    void toggleChromeDisplay();
    bool isChromeHidden() const { return m_isChromeHidden; }
    void hideChrome();
    void showChrome();
    void startChromeDisplayTimer();
    void cancelChromeDisplayTimer();
    bool isChromeTimerRunning() const { return m_chromeHideTimer.isActive(); }

    // Delete, export and stepping, which no screen offers. trashPhoto asks with an action sheet
    // ("删除照片", "取消"); any answer starts the chrome timer, and "删除照片" deletes.
    static constexpr const char* kDeleteTitle = "删除照片";
    static constexpr const char* kCancelTitle = "取消";
    void trashPhoto();
    // The data source deletes the current picture; the gallery shows the one after it (the one
    // before when it was the last), or pops itself when none is left.
    void deleteCurrentPhoto();
    void exportPhoto();
    void nextPhoto();
    void previousPhoto();
    // The answer to trashPhoto's question.
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;

    // Rotation support, which nothing reaches: after a rotation every page gets its frame for the
    // new size, keeping its centre and zoom, and the view goes to the first page seen before the
    // rotation plus the part scrolled into it. Nothing records those two, so that is the start.
    void layoutScrollViewSubviews();
    // The tool bar along the bottom: 44 high upright, 34 sideways.
    void updateToolbarWithOrientation(ui::InterfaceOrientation orientation);
    std::shared_ptr<ui::View> rotatingFooterView() const { return m_toolbar; }

    // Group mode, sent by the article screen.
    void resetCollectAction(bool collected);
    void resetGoodAction(bool liked);
    void setCommentNumAction(int64_t count);
    void showCommentViewAction();
    void clearCommentContentAction();

    // The comment panel's delegate.
    void writeComment_comment(WriteCommentView& panel, const std::string& text) override;
    void close(WriteCommentView& panel) override;

    // Paging.
    void setCurrentIndex(int64_t index);
    void scrollToIndex(int64_t index);
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // What the screen shows, for the walk.
    int64_t currentIndex() const { return m_currentIndex; }
    int64_t photoCount() const { return m_photoCount; }
    const std::vector<std::shared_ptr<PlexoPhotoView>>& photoViews() const { return m_photoViews; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<ui::Label>& numberLabel() const { return m_numberLabel; }
    const std::shared_ptr<ui::Button>& saveButton() const { return m_saveButton; }
    std::shared_ptr<WriteCommentView> popview() const { return m_popview.lock(); }
    std::shared_ptr<ui::View> transparentblackBkView() const { return m_transparentblackBkView.lock(); }

    void viewWillAppear(bool animated) override;
    // Escape in the window: an open comment panel closes as its close does, keeping the draft;
    // else a plain gallery closes through its delegate, as its close button does, and a group's
    // goes back as other screens do.
    bool accessibilityPerformEscape() override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    friend class testsupport::PlexoPhotoScrollViewControllerTestApi;

    std::shared_ptr<PlexoPhotoScrollViewController> self();
    ui::Rect frameForPagingScrollView() const;
    void setScrollViewContentSize();
    void loadPhoto(int64_t index);
    void unloadPhoto(int64_t index);
    void setTitleWithCurrentPhotoIndex();
    void buildPlainBar();
    // Group mode.
    void buildGroupBars();
    void buildTitlePanel();
    void buildSheet();
    void handlePan(ui::PanGestureRecognizer& pan);
    void handleTap();
    void scrollPassHandlePan(ui::PanGestureRecognizer& pan);
    void addTransparentblackBkView();
    void popUp();
    void hideKeyboard();
    void hidePopView();
    void transparentblackBkViewDidTap();
    void handleKeyboardWillShow(const base::Notification& notification);
    void handleKeyboardWillHide();
    // The comment panel's y below the screen, and the dimming layer gone, in `seconds`.
    void lowerCommentPanel(double seconds);

    std::shared_ptr<ui::ScrollView> m_scrollView;
    uint64_t m_startWithIndex = 0;
    int64_t m_currentIndex = 0;
    int64_t m_photoCount = 0;
    std::vector<std::shared_ptr<PlexoPhotoView>> m_photoViews; // null: no page in that slot
    bool m_firstLoad = false;
    bool m_isChromeHidden = false;
    std::shared_ptr<ui::View> m_toolbar; // never made
    base::TaskHandle m_chromeHideTimer;
    int32_t m_firstVisiblePageIndexBeforeRotation = 0; // never set
    double m_percentScrolledIntoFirstVisiblePage = 0; // never set
    std::shared_ptr<ui::Label> m_numberLabel;
    std::shared_ptr<ui::Button> m_saveButton;
    std::shared_ptr<ui::Button> m_closeButton;

    std::shared_ptr<ui::View> m_toolsView;
    std::vector<std::shared_ptr<ui::Button>> m_toolButtons;
    std::shared_ptr<ui::Label> m_descLabel;
    std::shared_ptr<ui::View> m_separtLineView;
    std::shared_ptr<ui::Label> m_pageLabel;
    std::shared_ptr<ui::View> m_aboutBgView;
    std::shared_ptr<ui::View> m_downloadView;
    std::shared_ptr<ui::Label> m_onlyPageLabel;
    std::shared_ptr<ui::Button> m_collectButton;
    std::shared_ptr<ui::Button> m_goodButton;
    std::shared_ptr<ui::Label> m_commentNumLabel;
    std::shared_ptr<ui::Button> m_commentLinkButton;
    bool m_showTools = false;
    std::weak_ptr<WriteCommentView> m_popview; // the gallery's view owns the panel
    std::weak_ptr<ui::View> m_transparentblackBkView;
    std::shared_ptr<ui::PanGestureRecognizer> m_panRecognizer;
    std::shared_ptr<ui::TapGestureRecognizer> m_tapRecognizer;
    ui::Point m_startTouch;
    double m_panContentOffsetX = 0; // the content offset at the pan's last move
    double m_topTitleHeight = 0;
    std::shared_ptr<ui::View> m_topStatusView;
};
