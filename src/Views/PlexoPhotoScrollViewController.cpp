/*
 * Runs a full-screen gallery paged sideways, in one of two modes picked by showGroupPic, which has
 * to be set before the view loads because loadView and viewDidLoad build different bars for each.
 * The first viewWillAppear opens the start page; from then on scrollViewDidScroll turns the offset
 * into an index, and setCurrentIndex loads the neighbours, drops farther pages and refreshes the
 * counter and caption. Counts, pictures and texts come from a weakly held data source.
 * m_photoViews has one slot per picture, null while its page isn't loaded, and must stay in step
 * with m_photoCount. Group mode adds a tool bar, a title panel, a draggable caption sheet and a
 * comment panel that follows the keyboard.
 */
#include "Views/PlexoPhotoScrollViewController.h"

#include "Shell/Base/AppState.h"
#include "Shell/Base/MLNavigationController.h"
#include "Views/CameraEngine.h"
#include "Views/PlexoPhotoLayout.h"
#include "Views/PlexoPhotoView.h"
#include "platform/base/Device.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Text.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace {

using ui::Rect;

constexpr double kBarHeight = 49;

bool systemAtLeast7()
{
    return ParentController::hasStatusStrip(base::Device::systemVersion());
}

// The status strip's height: 20 on system 7 and later.
double top()
{
    return systemAtLeast7() ? 20 : 0;
}

double screenWidth()
{
    return ui::Screen::main().bounds().width();
}

double screenHeight()
{
    return ui::Screen::main().bounds().height();
}

double applicationHeight()
{
    return ui::Screen::main().applicationFrame().height();
}

std::shared_ptr<ui::Button> imageButton(Rect frame, const char* image)
{
    auto button = std::make_shared<ui::Button>(frame);
    button->setImage(ui::Image::named(image));
    return button;
}

std::shared_ptr<ui::Label> clearLabel(Rect frame, ui::Font font)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(font);
    return label;
}

// The same string is measured and then shown, so the line spacing counts in the height that the
// label is given. Changing the style in just one of the two places would cut the text off or leave
// a gap.
std::shared_ptr<const ui::AttributedString> spacedText(const std::string& text, ui::Font font)
{
    ui::ParagraphStyle style;
    style.lineSpacing = 3;
    ui::TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = ui::Color::whiteColor();
    attributes.paragraphStyle = style;
    return std::make_shared<const ui::AttributedString>(text, attributes);
}

void setY(ui::View& view, double y)
{
    Rect frame = view.frame();
    frame.origin.y = y;
    view.setFrame(frame);
}

}

std::shared_ptr<PlexoPhotoScrollViewController> PlexoPhotoScrollViewController::initWithDataSource_andStartWithPhotoAtIndex(
    const std::shared_ptr<PlexoPhotoBrowserDataSource>& dataSource, uint64_t index)
{
    // Only stores its arguments: no page is made before the view loads and appears. The data
    // source is held weakly, so the caller has to keep it alive; once it is gone the gallery
    // counts no pictures on its next reload.
    auto gallery = std::make_shared<PlexoPhotoScrollViewController>();
    gallery->m_startWithIndex = index;
    gallery->dataSource_ = dataSource;
    return gallery;
}

PlexoPhotoScrollViewController::PlexoPhotoScrollViewController() = default;

PlexoPhotoScrollViewController::~PlexoPhotoScrollViewController()
{
    // Takes out any keyboard observers left by an open comment panel. They were registered through
    // shared_from_this, which no longer works in a destructor, hence the raw base-class pointer.
    base::NotificationCenter::defaultCenter().removeObserver(static_cast<ui::ViewController*>(this));
}

std::shared_ptr<PlexoPhotoScrollViewController> PlexoPhotoScrollViewController::self()
{
    // Needs a shared_ptr that already owns the gallery, so it can't be used from the constructor
    // or the destructor.
    return std::static_pointer_cast<PlexoPhotoScrollViewController>(shared_from_this());
}

Rect PlexoPhotoScrollViewController::frameForPagingScrollView() const
{
    return ui::Screen::main().bounds();
}

void PlexoPhotoScrollViewController::loadView()
{
    ParentController::loadView();
    auto gallery = self();
    m_scrollView = std::make_shared<ui::ScrollView>(frameForPagingScrollView());
    m_scrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(gallery));
    m_scrollView->setBackgroundColor(ui::Color::blackColor());
    m_scrollView->setAutoresizesSubviews(true);
    // Paging stops the content at multiples of the scroll view's width, which is also the step by
    // which pageFrame places the pages. The two widths have to stay equal.
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    if (showGroupPic) {
        // The gallery owns the scroll view, which owns the recognizer and its handler. A strong
        // capture would close that ring and keep the gallery alive for good; the button, timer and
        // keyboard handlers below hold it weakly for the same reason.
        std::weak_ptr<PlexoPhotoScrollViewController> weakGallery = gallery;
        m_scrollView->panGestureRecognizer()->addTarget(this, [weakGallery](ui::GestureRecognizer& pan) {
            if (auto owner = weakGallery.lock())
                owner->scrollPassHandlePan(static_cast<ui::PanGestureRecognizer&>(pan));
        });
        m_scrollView->setBounces(false);
    }
    view()->addSubview(m_scrollView);
    // Has to happen before viewDidLoad: buildSheet brings the tool bar and the status strip made
    // here to the front.
    if (showGroupPic)
        buildGroupBars();
}

void PlexoPhotoScrollViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    if (showGroupPic) {
        buildTitlePanel();
        buildSheet();
    } else {
        buildPlainBar();
    }
    auto source = dataSource_.lock();
    m_photoCount = source ? source->numberOfPhotos() : 0;
    setScrollViewContentSize();
    // One empty slot per picture, so that slot i always means page i. The lower bound of 0 matters
    // because a negative count turned into size_t would ask for an enormous vector.
    m_photoViews.assign(size_t(std::max<int64_t>(m_photoCount, 0)), nullptr);
    toggleChrome(true);
    // Makes the next viewWillAppear open the start page. Later appearances, such as coming back
    // from a screen pushed on top, keep the page the reader had reached.
    m_firstLoad = true;
}

void PlexoPhotoScrollViewController::buildPlainBar()
{
    const auto& root = view();
    // With an application frame 460 high on system 7, y is 460 + 20 − 37 = 443. The 30-point row
    // then ends at 473, inside the bar that covers 436 to 480 of a 480-point view.
    const double y = PlexoPhotoLayout::plainBarRowY(applicationHeight(), systemAtLeast7());
    auto bar = std::make_shared<ui::View>(Rect { 0, root->bounds().height() - 44, root->bounds().width(), 44 });
    bar->setBackgroundColor(ui::Color::blackColor());
    bar->setAlpha(0.7);
    // The buttons and the counter go on the root view above the bar, not into it: the bar's alpha
    // of 0.7 would fade its subviews as well.
    root->addSubview(bar);
    std::weak_ptr<PlexoPhotoScrollViewController> weakGallery = self();
    if (!showLocalImage) {
        m_saveButton = imageButton({ 283, y, 30, 30 }, "下载白_x");
        m_saveButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weakGallery] {
            if (auto owner = weakGallery.lock())
                owner->saveImgTolocalAlbum();
        });
        root->addSubview(m_saveButton);
    }
    m_closeButton = std::make_shared<ui::Button>(Rect { 7, y, 30, 30 });
    m_closeButton->setBackgroundImage(ui::Image::named("关闭白_x"));
    m_closeButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weakGallery] {
        if (auto owner = weakGallery.lock())
            owner->goback();
    });
    root->addSubview(m_closeButton);
    m_numberLabel = clearLabel({ 112, y, 100, 30 }, ui::Font::systemFont(17));
    m_numberLabel->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(m_numberLabel);
}

void PlexoPhotoScrollViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    auto& application = ui::Application::shared();
    if (systemAtLeast7())
        application.setStatusBarStyle(showGroupPic ? ui::StatusBarStyle::LightContent : ui::StatusBarStyle::Default);
    else
        application.setStatusBarStyle(ui::StatusBarStyle::BlackOpaque);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    // A group gallery hands its edge pans to the drag-back; a plain one has none.
    if (auto navigation = std::dynamic_pointer_cast<MLNavigationController>(navigationController()))
        navigation->canDragBack = showGroupPic;
    if (showGroupPic) {
        AppState::shared().inGroupPic = true;
    }
    if (m_firstLoad) {
        // The order counts. The content must have its width before a page can be scrolled to, and
        // the index is set before scrolling so that a scroll callback for the start page finds
        // nothing to change.
        setScrollViewContentSize();
        setCurrentIndex(int64_t(m_startWithIndex));
        scrollToIndex(int64_t(m_startWithIndex));
        setTitleWithCurrentPhotoIndex();
        m_firstLoad = false;
    }
}

void PlexoPhotoScrollViewController::setScrollViewContentSize()
{
    m_scrollView->setContentSize(PlexoPhotoLayout::contentSize(m_photoCount, m_scrollView->bounds().size));
}

// The one place where the current page changes. On going from page 3 to page 4 of 6, the window
// loads 4, 5 and 3 and drops 2 (6 is out of range): only 5 is made anew, as 3 and 4 already stand.
// An index of −1 is accepted, as the bounce before the first page yields it.
void PlexoPhotoScrollViewController::setCurrentIndex(int64_t index)
{
    m_currentIndex = index;
    const auto window = PlexoPhotoLayout::pageWindow(index, m_photoCount);
    for (int64_t page : window.load)
        loadPhoto(page);
    for (int64_t page : window.unload)
        unloadPhoto(page);
    setTitleWithCurrentPhotoIndex();
    // In group mode the first page must not bounce, since a pan there belongs to the drag-back;
    // from page 1 on the bounce is allowed again.
    if (showGroupPic)
        m_scrollView->setBounces(index > 0);
}

void PlexoPhotoScrollViewController::loadPhoto(int64_t index)
{
    if (index < 0 || index >= int64_t(m_photoViews.size()))
        return;
    // A page that already stands is kept with its picture and only has its zoom turned off. This
    // also covers the neighbours, so a page left zoomed is back to normal when the reader returns.
    if (auto& existing = m_photoViews[size_t(index)]) {
        existing->turnOffZoom();
        return;
    }
    // pageFrame reads the bounds' y, width and height but not their x, so the result doesn't
    // depend on how far the content is scrolled at this moment.
    auto page = PlexoPhotoView::initWithFrame(PlexoPhotoLayout::pageFrame(index, m_scrollView->bounds()));
    page->scroller = self();
    page->showGroupPic = showGroupPic;
    page->index = index;
    // Comes after the fields above, so the data source is handed a page that already knows its
    // gallery, mode and index. Without a source the page is still added, just unfilled.
    if (auto source = dataSource_.lock())
        source->imageAtIndex_photoView(index, *page);
    m_scrollView->addSubview(page);
    m_photoViews[size_t(index)] = page;
}

void PlexoPhotoScrollViewController::unloadPhoto(int64_t index)
{
    if (index < 0 || index >= int64_t(m_photoViews.size()))
        return;
    // Held by reference so that the null reaches the slot itself. The slot stays in the vector,
    // which keeps the other indexes valid and lets loadPhoto make the page again later.
    if (auto& page = m_photoViews[size_t(index)]) {
        page->removeFromSuperview();
        page = nullptr;
    }
}

void PlexoPhotoScrollViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // Since the offset is rounded down, the two directions switch at different moments. With
    // 320-point pages and page 2 at rest at 640, moving to 639 already gives page 1, while page 3
    // becomes current only at 960. The comparison below keeps the page work from running on every
    // small movement.
    const int64_t index = PlexoPhotoLayout::indexForOffset(scrollView.contentOffset().x, scrollView.frame().width());
    if (index != m_currentIndex)
        setCurrentIndex(index);
}

void PlexoPhotoScrollViewController::scrollToIndex(int64_t index)
{
    m_scrollView->scrollRectToVisible(PlexoPhotoLayout::pageRect(index, m_scrollView->frame().size), false);
}

void PlexoPhotoScrollViewController::reloadDataAction()
{
    auto source = dataSource_.lock();
    m_photoCount = source ? source->numberOfPhotos() : 0;
    setScrollViewContentSize();
    // Forgets the pages but doesn't take them off the screen, since the scroll view still holds
    // them; the loop below does that. It has to finish before setCurrentIndex(0), or the new pages
    // would be removed along with the old.
    m_photoViews.assign(size_t(std::max<int64_t>(m_photoCount, 0)), nullptr);
    // Goes through a copy of the list, because removeFromSuperview changes the original while the
    // loop is running.
    for (const auto& subview : std::vector(m_scrollView->subviews()))
        subview->removeFromSuperview();
    // If the reload comes before the first appearance, viewWillAppear then opens the first page
    // and not an index meant for the old pictures.
    m_startWithIndex = 0;
    setCurrentIndex(0);
    scrollToIndex(0);
    setTitleWithCurrentPhotoIndex();
}

void PlexoPhotoScrollViewController::setTitleWithCurrentPhotoIndex()
{
    if (!showGroupPic) {
        if (m_numberLabel)
            m_numberLabel->setText(PlexoPhotoLayout::counterText(m_currentIndex, m_photoCount));
        return;
    }
    // The sheet and its labels are made together in buildSheet, so this one check stands for all
    // of them.
    if (!m_aboutBgView)
        return;
    const double W = screenWidth();
    const double H = screenHeight();
    auto source = dataSource_.lock();
    const std::string description = source ? source->imageDescriptionAtIndex(m_currentIndex) : std::string();
    // b is the caption height passed to sheetFrame: the text plus 24 points, 12 of them above the
    // label. Text 100 high gives a label from 12 to 113 and b = 124. Without text b becomes 24 +
    // 25 = 49, room for the centred counter. sheetFrame raises low values, so b shows only with
    // long captions.
    double b = 24;
    if (!description.empty()) {
        auto text = spacedText(description, ui::Font::systemFont(15));
        // The width measured must be the width of the label's frame below, 225 in both, or the
        // lines would break differently and the height would be wrong.
        const double h = ui::TextMeasurer::current().heightOfAttributedString(*text, 225);
        m_descLabel->setFrame({ 15, 12, 225, h + 1 });
        m_descLabel->setAttributedText(text);
        b = h + 24;
    } else {
        m_descLabel->setFrame({});
        m_descLabel->setText("");
    }

    ui::TextAttributes big;
    big.font = ui::Font::systemFont(17);
    big.foregroundColor = ui::Color::whiteColor();
    // Copied after the colour is set, so the small part is white too and differs in its font
    // alone.
    ui::TextAttributes small = big;
    small.font = ui::Font::systemFont(11);
    auto number = std::make_shared<ui::AttributedString>(
        base::Text::format("%ld", long(PlexoPhotoLayout::pageNumber(m_currentIndex))), big);
    number->append(ui::AttributedString(base::Text::format("/%ld", long(m_photoCount)), small));
    m_pageLabel->setAttributedText(number);
    m_pageLabel->setTextAlignment(ui::TextAlignment::Left);
    m_pageLabel->setFrame({ 270, 12, 50, 20 });
    // Both counters share one string object, finished by the append above. This second one shows
    // in the download bar while singleTapAction has the sheet hidden.
    m_onlyPageLabel->setAttributedText(number);
    // The label is reused from page to page, which is why the lines above first put back the left
    // alignment and the right-hand place that a page without a caption replaces here.
    if (description.empty()) {
        m_pageLabel->setTextAlignment(ui::TextAlignment::Center);
        m_pageLabel->setFrame({ 0, 15, W, 20 });
        b += 25;
    }
    // sheetFrame starts at the rest position, so each refresh also lowers a sheet that was raised
    // or dragged on the page before.
    m_aboutBgView->setFrame(PlexoPhotoLayout::sheetFrame(b, W, H));
}

bool PlexoPhotoScrollViewController::accessibilityPerformEscape()
{
    // An open comment panel closes as its close does, keeping the draft.
    if (auto panel = m_popview.lock(); panel && m_transparentblackBkView.lock()) {
        close(*panel);
        return true;
    }
    // A plain gallery is closed by its delegate, so without one there is nothing to perform. False
    // reports the gesture as not handled here.
    if (showGroupPic || !delegate.lock())
        return false;
    goback();
    return true;
}

void PlexoPhotoScrollViewController::goback()
{
    auto receiver = delegate.lock();
    if (showGroupPic) {
        // Past the article screen to its opener.
        auto navigation = std::dynamic_pointer_cast<MLNavigationController>(navigationController());
        if (!navigation)
            return;
        const auto stack = navigation->viewControllers();
        // With four screens on the stack, the gallery being number 3 and the article number 2,
        // this gives 4 − 3 = 1, the screen below the article. With fewer than three it is negative
        // and nothing is popped.
        const int64_t p = PlexoPhotoLayout::backIndex(int64_t(stack.size()));
        if (p >= 0)
            navigation->popToViewController_animated_index(stack[size_t(p)], true, int(p));
        return;
    }
    const int64_t slot = PlexoPhotoLayout::slotInUse(m_currentIndex, int64_t(m_photoViews.size()));
    // Without pictures the delegate is still told to close, with index 0 and a null image view, so
    // a receiver has to cope with null.
    if (slot < 0) {
        if (receiver)
            receiver->photoDidClicked_photoIndex_fakeImgView(*this, 0, nullptr);
        return;
    }
    auto window = ui::Application::shared().keyWindow();
    const Rect bounds = window ? window->bounds() : ui::Screen::main().bounds();
    // Lays a black cover with a copy of the current picture over the whole window, hiding the
    // gallery while the delegate closes it. Nothing here takes the cover off again: the receiver
    // is handed the copy, whose superview is the cover.
    auto black = std::make_shared<ui::View>(bounds);
    black->setBackgroundColor(ui::Color::blackColor());
    black->setAlpha(1);
    auto copy = std::make_shared<ui::ImageView>(bounds);
    copy->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The slot can be null when its page isn't loaded; the copy then has no picture, but the
    // delegate is called all the same.
    if (const auto& page = m_photoViews[size_t(slot)])
        copy->setImage(page->imageView_()->image());
    black->addSubview(copy);
    if (window)
        window->addSubview(black);
    if (receiver)
        receiver->photoDidClicked_photoIndex_fakeImgView(*this, int32_t(m_currentIndex), copy);
}

void PlexoPhotoScrollViewController::saveImgTolocalAlbum()
{
    // Without pictures there is nothing to save.
    if (m_photoViews.empty())
        return;
    // During the bounce the index is −1, which as an unsigned number exceeds any size, so the
    // current index itself goes back to the first page.
    if (uint64_t(m_currentIndex) > uint64_t(m_photoViews.size()))
        m_currentIndex = 0;
    // Can't be −1 at this point, because an empty gallery has already returned; the slot may still
    // hold null, which the last line allows for.
    const int64_t slot = PlexoPhotoLayout::slotInUse(m_currentIndex, int64_t(m_photoViews.size()));
    const auto& page = m_photoViews[size_t(slot)];
    std::make_shared<CameraEngine>()->saveImgToAlbum(page ? page->imageView_()->image() : nullptr);
}

void PlexoPhotoScrollViewController::showAlertViewAction(const std::shared_ptr<ui::View>& alert)
{
    view()->addSubview(alert);
}

void PlexoPhotoScrollViewController::toggleChrome(bool hide)
{
    // Recorded even when there is no tool bar, so toggleChromeDisplay keeps alternating.
    m_isChromeHidden = hide;
    if (!m_toolbar)
        return; // the tool bar this design never makes
    auto bar = m_toolbar;
    if (hide)
        ui::View::animate(0, [bar] { bar->setAlpha(0); });
    else
        bar->setAlpha(1);
}

void PlexoPhotoScrollViewController::toggleChromeDisplay()
{
    toggleChrome(!m_isChromeHidden);
}

void PlexoPhotoScrollViewController::hideChrome()
{
    // A hide asked for directly also calls off the pending one, which would otherwise run later
    // and hide chrome shown in the meantime.
    m_chromeHideTimer.cancel();
    toggleChrome(true);
}

void PlexoPhotoScrollViewController::showChrome()
{
    toggleChrome(false);
}

void PlexoPhotoScrollViewController::startChromeDisplayTimer()
{
    // Restarts the delay: with the earlier timer cancelled, just one hide is pending, counted from
    // the latest call.
    cancelChromeDisplayTimer();
    std::weak_ptr<PlexoPhotoScrollViewController> weak = self();
    m_chromeHideTimer = base::RunLoop::main().after(kChromeHideDelay, [weak] {
        if (auto gallery = weak.lock())
            gallery->hideChrome();
    });
}

void PlexoPhotoScrollViewController::cancelChromeDisplayTimer()
{
    m_chromeHideTimer.cancel();
}

void PlexoPhotoScrollViewController::trashPhoto()
{
    auto sheet = std::make_shared<ui::ActionSheet>("", std::static_pointer_cast<ui::ActionSheetDelegate>(self()),
        std::string(kCancelTitle), std::string(kDeleteTitle));
    sheet->showInView(view());
}

void PlexoPhotoScrollViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet&, int index)
{
    // Index 0 is taken as the delete button. Any other answer leaves the pictures alone, and the
    // hide timer starts again in both cases.
    if (index == 0)
        deleteCurrentPhoto();
    startChromeDisplayTimer();
}

void PlexoPhotoScrollViewController::deleteCurrentPhoto()
{
    auto source = dataSource_.lock();
    if (!source || m_photoCount <= 0)
        return;
    // During the bounce the index is −1 and the counter reads 1, so the clamp deletes the picture
    // the reader is told about.
    const int64_t index = std::clamp<int64_t>(m_currentIndex, 0, m_photoCount - 1);
    // Every page goes: the pages after the deleted one move down a place and are made again
    // where they now stand.
    for (int64_t page = 0; page < int64_t(m_photoViews.size()); ++page)
        unloadPhoto(page);
    // The source, the count and the slots all lose the same picture here, before anything is laid
    // out again. Leaving one of them out would shift every later index against the others.
    source->deleteImageAtIndex(index);
    --m_photoCount;
    if (index < int64_t(m_photoViews.size()))
        m_photoViews.erase(m_photoViews.begin() + index);
    // After the last picture there is no page to move to, so the gallery closes and the paging
    // steps below are skipped.
    if (m_photoCount == 0) {
        showChrome();
        if (auto navigation = navigationController())
            navigation->popViewControllerAnimated(true);
        return;
    }
    // The following picture slides into the freed index. Deleting 2 of 5 pictures' indexes 0 to 4
    // stays on 2, now the former 3; deleting 4 leaves four pictures and moves back to 3.
    const int64_t next = index < m_photoCount ? index : index - 1;
    setScrollViewContentSize();
    setCurrentIndex(next);
    scrollToIndex(next);
}

void PlexoPhotoScrollViewController::exportPhoto()
{
    if (auto source = dataSource_.lock())
        source->exportImageAtIndex(m_currentIndex);
}

void PlexoPhotoScrollViewController::nextPhoto()
{
    // Only moves the content. The index, the loading and the counter follow through
    // scrollViewDidScroll; previousPhoto relies on the same path.
    scrollToIndex(m_currentIndex + 1);
}

void PlexoPhotoScrollViewController::previousPhoto()
{
    scrollToIndex(m_currentIndex - 1);
}

void PlexoPhotoScrollViewController::layoutScrollViewSubviews()
{
    setScrollViewContentSize();
    for (int64_t index = 0; index < int64_t(m_photoViews.size()); ++index) {
        const auto& page = m_photoViews[size_t(index)];
        if (!page)
            continue;
        // The centre and scale are read before the frame changes, as they describe the old layout.
        // The zoom limits are then worked out for the new size, and only after that is the old
        // view of the picture restored within them.
        const ui::Point center = page->pointToCenterAfterRotation();
        const double scale = page->scaleToRestoreAfterRotation();
        page->setFrame(PlexoPhotoLayout::pageFrame(index, m_scrollView->bounds()));
        page->setMaxMinZoomScalesForCurrentBounds();
        page->restoreCenterPoint_scale(center, scale);
    }
    // Puts the content back where it was in pages rather than points: first visible page 2
    // scrolled in by 0.25 on pages now 480 wide gives 2.25 × 480 = 1080. The second field is thus
    // a fraction, not a number up to 100, and both must be set before this runs.
    const double width = m_scrollView->bounds().width();
    m_scrollView->setContentOffset(
        { (m_firstVisiblePageIndexBeforeRotation + m_percentScrolledIntoFirstVisiblePage) * width, m_scrollView->contentOffset().y });
}

void PlexoPhotoScrollViewController::updateToolbarWithOrientation(ui::InterfaceOrientation orientation)
{
    if (!m_toolbar)
        return;
    const bool upright = orientation == ui::InterfaceOrientation::Portrait || orientation == ui::InterfaceOrientation::PortraitUpsideDown;
    const double height = upright ? 44 : 34;
    const Rect b = view()->bounds();
    m_toolbar->setFrame({ 0, b.height() - height, b.width(), height });
}

// --- Group mode ---

void PlexoPhotoScrollViewController::buildGroupBars()
{
    const auto& root = view();
    const double W = screenWidth();
    const double V = root->bounds().height();
    auto source = dataSource_.lock();
    std::weak_ptr<PlexoPhotoScrollViewController> weakGallery = self();

    m_toolsView = std::make_shared<ui::View>(Rect { 0, V - kBarHeight, W, kBarHeight });
    m_toolsView->setBackgroundColor(ui::Color::blackColor());
    root->addSubview(m_toolsView);
    m_showTools = true;

    // Made on older systems too but added only from 7 on; buildSheet repeats the same check before
    // bringing it to the front.
    m_topStatusView = std::make_shared<ui::View>(Rect { 0, 0, W, 20 });
    m_topStatusView->setBackgroundColor(ui::Color::blackColor());
    if (systemAtLeast7())
        root->addSubview(m_topStatusView);

    // The actions capture nothing, so they fit plain function pointers and get the gallery as an
    // argument. The weak reference is then needed just once, in the handler that the loop below
    // gives to each button.
    struct Tool {
        double x;
        const char* image;
        void (*action)(PlexoPhotoScrollViewController&);
    };
    // Read once, while the bar is built. Later changes reach the icons only through
    // resetCollectAction and resetGoodAction.
    const bool collected = source && source->isCollectAction();
    const bool liked = source && source->isGoodAction();
    const Tool tools[] = {
        { 0, "grouppic_back", [](PlexoPhotoScrollViewController& g) { g.goback(); } },
        { 68, "grouppic_comment", [](PlexoPhotoScrollViewController& g) {
             if (auto s = g.dataSource_.lock())
                 s->doCommentAction();
         } },
        { 136, "grouppic_share", [](PlexoPhotoScrollViewController& g) {
             if (auto s = g.dataSource_.lock())
                 s->doShareAction();
         } },
        { 204, collected ? "grouppic_collect_yes" : "grouppic_collect_no", [](PlexoPhotoScrollViewController& g) {
             if (auto s = g.dataSource_.lock())
                 s->doCollectAction();
         } },
        { 272, liked ? "grouppic_good_al" : "grouppic_good", [](PlexoPhotoScrollViewController& g) {
             if (auto s = g.dataSource_.lock())
                 s->doGoodAction();
         } },
    };
    for (const Tool& tool : tools) {
        auto button = imageButton({ tool.x, 0, kBarHeight, kBarHeight }, tool.image);
        // The action is copied into the handler, because the tools array is local and gone by the
        // time a button is tapped.
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [weakGallery, action = tool.action] {
            if (auto owner = weakGallery.lock())
                action(*owner);
        });
        m_toolsView->addSubview(button);
        m_toolButtons.push_back(button);
    }
    // These positions follow the order of the tools table, counted from 0, so a tool inserted or
    // moved there needs them adjusted.
    m_collectButton = m_toolButtons[3];
    m_goodButton = m_toolButtons[4];

    m_downloadView = std::make_shared<ui::View>(Rect { 0, V - 60, W, 60 });
    m_downloadView->setBackgroundColor(ui::Color::fromWhite(0, 0.7));
    m_onlyPageLabel = clearLabel({ (W - 150) / 2, 8, 150, 44 }, ui::Font::systemFont(17));
    m_onlyPageLabel->setTextAlignment(ui::TextAlignment::Center);
    m_downloadView->addSubview(m_onlyPageLabel);
    m_saveButton = imageButton({ W - 54, 8, 44, 44 }, "下载白_x");
    m_saveButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weakGallery] {
        if (auto owner = weakGallery.lock())
            owner->saveImgTolocalAlbum();
    });
    m_downloadView->addSubview(m_saveButton);
    // Starts hidden to match m_showTools, which is true at first; singleTapAction shows this bar
    // whenever it hides the others.
    m_downloadView->setHidden(true);
    root->addSubview(m_downloadView);
}

void PlexoPhotoScrollViewController::buildTitlePanel()
{
    const double W = screenWidth();
    auto source = dataSource_.lock();
    topTitleView = std::make_shared<ui::View>();
    topTitleView->setBackgroundColor(ui::Color::fromWhite(0, 0.7));
    titleLabel = clearLabel({}, ui::Font::boldSystemFont(22));
    titleLabel->setNumberOfLines(0);
    topTitleView->addSubview(titleLabel);

    // The title is that of picture 0 and serves the whole gallery; paging changes the caption but
    // not this panel.
    const std::string title = source ? source->detailBigTitleAtIndex(0) : std::string();
    // Without a title there is no comment count or link either, so those members stay null and
    // setCommentNumAction checks for it. A height of 0 lets the sheet rise to the very top.
    if (title.empty()) {
        titleLabel->setFrame({});
        topTitleView->setFrame({});
        titleLabel->setText("");
        m_topTitleHeight = 0;
        return;
    }
    auto text = spacedText(title, ui::Font::boldSystemFont(22));
    const double h = ui::TextMeasurer::current().heightOfAttributedString(*text, W - 30);
    titleLabel->setFrame({ 15, 10, W - 30, h + 1 });
    titleLabel->setAttributedText(text);
    topTitleView->setFrame({ 0, top(), W, h + 30 });

    m_commentNumLabel = clearLabel({ 217, h - 10, 78, 49 }, ui::Font::systemFont(15));
    m_commentNumLabel->setTextAlignment(ui::TextAlignment::Right);
    // source can be used unchecked from here on: without one the title would have been empty and
    // the method would have returned.
    m_commentNumLabel->setText(base::Text::format("%ld 评", long(source->getCommentNum())));
    topTitleView->addSubview(m_commentNumLabel);
    auto mark = std::make_shared<ui::ImageView>(Rect { 295, h, 12, 12 });
    mark->setImage(ui::Image::named("grouppic_hascomment"));
    topTitleView->addSubview(mark);
    // Covers the number and the mark beside it, from 217 to 295 + 12 = 307, and is added last so
    // that a tap on either lands on the button.
    m_commentLinkButton = std::make_shared<ui::Button>(Rect { 217, h - 10, 90, 49 });
    std::weak_ptr<PlexoPhotoScrollViewController> weakGallery = self();
    m_commentLinkButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weakGallery] {
        auto owner = weakGallery.lock();
        if (auto s = owner ? owner->dataSource_.lock() : nullptr)
            s->pushCommentViewAction();
    });
    topTitleView->addSubview(m_commentLinkButton);
    // The highest place of an ordinary sheet. For a title 27 high on system 7 the panel covers 20
    // to 77 and this gives 20 + 27 + 40 = 87, which leaves a gap of 10 points.
    m_topTitleHeight = top() + h + 40;
}

void PlexoPhotoScrollViewController::buildSheet()
{
    const auto& root = view();
    // Has no frame yet; setTitleWithCurrentPhotoIndex gives it one together with the caption.
    m_aboutBgView = std::make_shared<ui::View>();
    m_aboutBgView->setBackgroundColor(ui::Color::fromWhite(0, 0.7));
    m_descLabel = clearLabel({}, ui::Font::systemFont(15));
    m_descLabel->setNumberOfLines(0);
    m_aboutBgView->addSubview(m_descLabel);
    m_separtLineView = std::make_shared<ui::View>(Rect { 255, 18, 0.5, 77 });
    m_separtLineView->setBackgroundColor(ui::Color::whiteColor());
    m_aboutBgView->addSubview(m_separtLineView);
    m_pageLabel = clearLabel({ 270, 15, 50, 20 }, ui::Font::systemFont(17));
    m_aboutBgView->addSubview(m_pageLabel);

    std::weak_ptr<PlexoPhotoScrollViewController> weakGallery = self();
    m_panRecognizer = std::make_shared<ui::PanGestureRecognizer>();
    m_panRecognizer->addTarget(this, [weakGallery](ui::GestureRecognizer& pan) {
        if (auto owner = weakGallery.lock())
            owner->handlePan(static_cast<ui::PanGestureRecognizer&>(pan));
    });
    m_panRecognizer->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self()));
    m_aboutBgView->addGestureRecognizer(m_panRecognizer);
    m_tapRecognizer = std::make_shared<ui::TapGestureRecognizer>();
    m_tapRecognizer->addTarget(this, [weakGallery](ui::GestureRecognizer&) {
        if (auto owner = weakGallery.lock())
            owner->handleTap();
    });
    m_aboutBgView->addGestureRecognizer(m_tapRecognizer);

    // The order decides what covers what. The sheet lies over the title, while the tool bar and
    // the status strip come in front of both: at rest the sheet runs on beneath the bar, and a
    // dragged title slides up under the strip.
    root->addSubview(topTitleView);
    root->addSubview(m_aboutBgView);
    root->bringSubviewToFront(m_toolsView.get());
    if (systemAtLeast7())
        root->bringSubviewToFront(m_topStatusView.get());
}

void PlexoPhotoScrollViewController::handlePan(ui::PanGestureRecognizer& pan)
{
    // Only movement counts. When the finger lifts, the sheet stays where the last step left it.
    if (pan.state() != ui::GestureRecognizerState::Changed)
        return;
    const double H = screenHeight();
    const double dy = pan.translationInView(m_aboutBgView.get()).y;
    // Back to zero after each reading, so that dy is the step since the last event. Otherwise the
    // total would be added again each time and the sheet would run ahead of the finger.
    pan.setTranslation({ 0, 0 }, m_aboutBgView.get());
    Rect moved = m_aboutBgView->frame();
    moved.origin.y += dy;
    // Both positions go in already moved by dy, and dragSheet limits them. The title's result is
    // used just for a tall caption; otherwise the panel stays put.
    const auto drag = PlexoPhotoLayout::dragSheet(moved, topTitleView->frame().origin.y + dy, H, m_topTitleHeight, top());
    if (drag.movesTitle)
        setY(*topTitleView, drag.titleY);
    moved.origin.y = drag.sheetY;
    m_aboutBgView->setFrame(moved);
}

void PlexoPhotoScrollViewController::handleTap()
{
    // The target is worked out from the present position before the animation starts. The title
    // returns to its place whichever way the sheet goes, which undoes a drag that had pushed it
    // up.
    const double target = PlexoPhotoLayout::sheetTapTargetY(m_aboutBgView->frame().origin.y, screenHeight(), m_topTitleHeight);
    auto sheet = m_aboutBgView;
    auto panel = topTitleView;
    ui::View::animate(0.3, [sheet, panel, target] {
        setY(*sheet, target);
        setY(*panel, top());
    });
}

void PlexoPhotoScrollViewController::singleTapAction()
{
    // For group mode only, as the views used here are null in a plain gallery. The download bar is
    // shown exactly when the sheet, tools and title are hidden.
    m_showTools = !m_showTools;
    m_aboutBgView->setHidden(!m_showTools);
    m_toolsView->setHidden(!m_showTools);
    topTitleView->setHidden(!m_showTools);
    m_downloadView->setHidden(m_showTools);
}

void PlexoPhotoScrollViewController::scrollPassHandlePan(ui::PanGestureRecognizer& pan)
{
    const ui::Point location = pan.locationInView(nullptr);
    // The start is kept from Began on, so dx below is the whole way the finger has come, not the
    // last step.
    if (pan.state() == ui::GestureRecognizerState::Began)
        m_startTouch = location;
    const double dx = location.x - m_startTouch.x;
    // The scroll view hears the pan first and, when the finger lifts, puts the content at once
    // where it comes to rest; the hand-off is decided on where the content was under the finger.
    const bool lifted = pan.state() == ui::GestureRecognizerState::Ended || pan.state() == ui::GestureRecognizerState::Cancelled;
    if (!lifted)
        m_panContentOffsetX = m_scrollView->contentOffset().x;
    // On a 320-point screen, page 0 rests at offset 0 and hands over pans in both directions (0 <
    // 10 and 0 < 320). Page 1 at 320 hands over neither, since 320 is not below 320. At Began dx
    // is 0, so the limit is 10.
    if (!PlexoPhotoLayout::handsPanToDragBack(m_panContentOffsetX, dx, screenWidth()))
        return;
    if (auto navigation = std::dynamic_pointer_cast<MLNavigationController>(navigationController()))
        navigation->getDetailScrollGestureAction_startPoint(pan, m_startTouch);
}

void PlexoPhotoScrollViewController::resetCollectAction(bool collected)
{
    if (m_collectButton)
        m_collectButton->setImage(ui::Image::named(collected ? "grouppic_collect_yes" : "grouppic_collect_no"));
}

void PlexoPhotoScrollViewController::resetGoodAction(bool liked)
{
    if (m_goodButton)
        m_goodButton->setImage(ui::Image::named(liked ? "grouppic_good_al" : "grouppic_good"));
}

void PlexoPhotoScrollViewController::setCommentNumAction(int64_t count)
{
    if (m_commentNumLabel)
        m_commentNumLabel->setText(PlexoPhotoLayout::commentCountText(count));
}

// --- The comment panel ---

void PlexoPhotoScrollViewController::showCommentViewAction()
{
    const auto& root = view();
    auto panel = m_popview.lock();
    // Made on first use and then kept by the view tree, with only a weak reference here. Opening
    // it again finds the same panel, which is how a draft can survive closing.
    if (!panel) {
        panel = WriteCommentView::fromLayout();
        Rect frame = panel->frame();
        // Starts just below the visible screen, so that its first appearance is a rise from the
        // bottom edge.
        frame.origin.y = applicationHeight() + top();
        panel->setFrame(frame);
        root->addSubview(panel);
        panel->delegate = std::static_pointer_cast<WriteCommentViewDelegate>(self());
        panel->tipsString = "";
        m_popview = panel;
    }
    // lowerCommentPanel hides the panel once it is down, so it must be shown again before it can
    // rise.
    panel->setHidden(false);
    panel->reShowPlaceHolderAction();
    // Comes after m_popview is set, because the dark layer is inserted below that panel.
    addTransparentblackBkView();
    // The observers must be in place before the text view takes the focus further down: the notice
    // that the keyboard will show is what lifts the panel.
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<PlexoPhotoScrollViewController> weakGallery = self();
    center.addObserver(shared_from_this(), ui::KeyboardWillHideNotification, nullptr, [weakGallery](const base::Notification&) {
        if (auto owner = weakGallery.lock())
            owner->handleKeyboardWillHide();
    });
    center.addObserver(shared_from_this(), ui::KeyboardWillShowNotification, nullptr, [weakGallery](const base::Notification& note) {
        if (auto owner = weakGallery.lock())
            owner->handleKeyboardWillShow(note);
    });
    panel->commentTextView()->becomeFirstResponder();
    popUp();
}

void PlexoPhotoScrollViewController::addTransparentblackBkView()
{
    if (m_transparentblackBkView.lock())
        return;
    const auto& root = view();
    auto layer = std::make_shared<ui::View>(root->bounds());
    layer->setBackgroundColor(ui::Color::blackColor());
    layer->setAlpha(0);
    layer->setUserInteractionEnabled(true);
    // Fills the layer, so a tap anywhere outside the panel closes it.
    auto button = std::make_shared<ui::Button>(Rect { 0, 0, root->bounds().width(), root->bounds().height() });
    std::weak_ptr<PlexoPhotoScrollViewController> weakGallery = self();
    button->addTarget(this, ui::ControlEvent::TouchUpInside, [weakGallery] {
        if (auto owner = weakGallery.lock())
            owner->transparentblackBkViewDidTap();
    });
    layer->addSubview(button);
    root->insertSubviewBelow(layer, m_popview.lock().get());
    m_transparentblackBkView = layer;
}

// Counts the opening and fades the dark layer in. The panel isn't moved here;
// handleKeyboardWillShow does that, since only then is the keyboard's height known.
void PlexoPhotoScrollViewController::popUp()
{
    services::AnalyticsClient::shared().event(kCommentWantEvent);
    auto layer = m_transparentblackBkView.lock();
    ui::View::animate(0.4, [layer] {
        if (layer)
            layer->setAlpha(0.3);
    });
}

void PlexoPhotoScrollViewController::handleKeyboardWillShow(const base::Notification& notification)
{
    auto panel = m_popview.lock();
    if (!panel)
        return;
    const double k = ui::Keyboard::endFrame(notification).height();
    // Sets the panel on top of the keyboard. With 460 + 20 = 480 points of height, a panel of 180
    // and a keyboard of 216, y is 84 and the panel ends at 264, where the keyboard begins.
    const double y = applicationHeight() + top() - panel->frame().height() - k;
    ui::View::animate(0.3, [panel, y] { setY(*panel, y); });
}

void PlexoPhotoScrollViewController::handleKeyboardWillHide()
{
    auto panel = m_popview.lock();
    if (!panel)
        return;
    // The keyboard went while the panel is still open, so it comes to rest on the bottom edge, not
    // below it.
    const double y = applicationHeight() + top() - panel->frame().height();
    ui::View::animate(0.3, [panel, y] { setY(*panel, y); });
}

void PlexoPhotoScrollViewController::hideKeyboard()
{
    // The observers go before the editing ends. The other way round, the keyboard's leaving would
    // call handleKeyboardWillHide, which moves the panel to the bottom edge just as
    // lowerCommentPanel takes it off the screen.
    auto& center = base::NotificationCenter::defaultCenter();
    center.removeObserver(static_cast<ui::ViewController*>(this), ui::KeyboardWillHideNotification);
    center.removeObserver(static_cast<ui::ViewController*>(this), ui::KeyboardWillShowNotification);
    view()->endEditing(true);
}

void PlexoPhotoScrollViewController::lowerCommentPanel(double seconds)
{
    auto panel = m_popview.lock();
    auto layer = m_transparentblackBkView.lock();
    const double y = applicationHeight() + top();
    std::weak_ptr<PlexoPhotoScrollViewController> weakGallery = self();
    // The blocks hold the panel and layer strongly, so both last until the animation is over,
    // while the gallery is held weakly and may go first.
    ui::View::animate(seconds, [panel, layer, y] {
        if (panel)
            setY(*panel, y);
        if (layer)
            layer->setAlpha(0);
    }, [weakGallery, panel, layer](bool finished) {
        if (layer)
            layer->removeFromSuperview();
        // Forgets the layer only if it is still the current one; while the reference stands,
        // addTransparentblackBkView makes no other.
        if (auto owner = weakGallery.lock(); owner && owner->m_transparentblackBkView.lock() == layer)
            owner->m_transparentblackBkView.reset();
        // Below the screen the panel is out of sight and out of reach until it opens again.
        if (finished && panel)
            panel->setHidden(true);
    });
}

void PlexoPhotoScrollViewController::hidePopView()
{
    lowerCommentPanel(0.5);
}

void PlexoPhotoScrollViewController::writeComment_comment(WriteCommentView&, const std::string& text)
{
    // The panel is sent away before the source gets the text, so it goes down whether or not there
    // is a source and whatever becomes of the comment.
    hideKeyboard();
    hidePopView();
    if (auto source = dataSource_.lock())
        source->makeCommentAction(text);
}

void PlexoPhotoScrollViewController::close(WriteCommentView&)
{
    hideKeyboard();
    lowerCommentPanel(0.3);
}

void PlexoPhotoScrollViewController::transparentblackBkViewDidTap()
{
    view()->endEditing(true);
    if (auto panel = m_popview.lock())
        close(*panel);
}

void PlexoPhotoScrollViewController::clearCommentContentAction()
{
    // Closing and sending don't empty the panel here, so clearing is a call of its own. It does
    // nothing before the panel has first been opened.
    if (auto panel = m_popview.lock())
        panel->clearContentAction();
}
