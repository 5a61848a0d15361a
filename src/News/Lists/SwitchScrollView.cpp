/*
 * Shows a wrapping carousel with just three page views, which are thrown away and rebuilt around
 * currentPage on each turn. refreshDataAction builds the views once and starts again from the
 * first item; reloadDataAction then fills the scroll view through getDisplayImagesWithCurpage and
 * makePage and puts the offset back on the middle page. Neither a timer step nor a drag changes
 * currentPage itself: scrollViewDidScroll does, once a full page has gone by. showType and
 * showArray have to be set before refreshDataAction, and a shared_ptr must own the view, since
 * self() relies on it.
 */
#include "News/Lists/SwitchScrollView.h"

#include "Model/Entity/NewsUnit.h"
#include "Views/CustomPageControl.h"
#include "platform/base/Text.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebImage.h"

int SwitchScrollView::pageCount(int showType, int items)
{
    // Adding one before the division rounds up, so an odd last item gets a page to itself: 5 items
    // make (5 + 1) / 2 = 3 pages.
    return showType == 2 ? (items + 1) / 2 : items;
}

int SwitchScrollView::validPageValue(int showType, int items, int page)
{
    // Only one step past either end wraps. With 4 pages, -1 gives 3 and 4 gives 0; with a single
    // page both neighbours give 0, the page itself.
    const int pages = pageCount(showType, items);
    if (page == -1)
        return pages - 1;
    if (page == pages)
        return 0;
    return page;
}

bool SwitchScrollView::scrolls(int showType, int items)
{
    // Two score items still share one page, so a second page, and with it scrolling, starts at 3.
    return items >= (showType > 1 ? 3 : 2);
}

std::string SwitchScrollView::counterText(int page, int pages)
{
    return base::Text::format("%d/%d", page, pages);
}

SwitchScrollView::SwitchScrollView(ui::Rect frame)
    : ui::View(frame)
{
}

std::shared_ptr<SwitchScrollView> SwitchScrollView::self()
{
    // shared_from_this needs a shared_ptr that already owns the view, so this cannot be used from
    // the constructor.
    return std::static_pointer_cast<SwitchScrollView>(shared_from_this());
}

void SwitchScrollView::refreshDataAction()
{
    // With the old timer stopped, the restart below gives the first item a full interval, and
    // items too few to scroll are left without a timer.
    viewRemoveAction();
    const double width = frame().width();
    const double height = frame().height();
    const double screenWidth = ui::Screen::main().bounds().width();
    if (!imageScrollView) {
        imageScrollView = std::make_shared<ui::ScrollView>(ui::Rect { 0, 0, width, height });
        imageScrollView->setPagingEnabled(true);
        imageScrollView->setBounces(false);
        imageScrollView->setShowsHorizontalScrollIndicator(false);
        imageScrollView->setBackgroundColor(ui::Color::clearColor());
        addSubview(imageScrollView);
        // The shade is decided only here, when the scroll view is first made, and is added after
        // it so that it lies over the pictures.
        if (showType == 0) {
            shadeView = std::make_shared<ui::ImageView>(ui::Rect { 0, height - 70, screenWidth, 70 });
            shadeView->setImage(ui::Image::named("焦点轮播"));
            addSubview(shadeView);
        }
    }
    currentPage = 0;
    const int items = int(showArray.size());
    imageScrollView->setContentSize({ 3 * imageScrollView->frame().width(), imageScrollView->frame().height() });
    if (!scrolls(showType, items)) {
        // Content no larger than the frame leaves nothing to scroll to.
        imageScrollView->setContentSize(imageScrollView->frame().size);
    } else {
        imageScrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self()));
        if (showType <= 1 && !refreshADViewTimer.isActive())
            startTimer();
    }
    // On the first call the dots and labels do not exist yet, which is why reloadDataAction and
    // showCounter test them for null; the block below then sets the first item's texts itself.
    reloadDataAction();

    if (!m_built) {
        m_built = true;
        auto bar = std::make_shared<ui::View>(ui::Rect { 0, height - 33, width, 33 });
        bar->setBackgroundColor(ui::Color::clearColor());
        pageControl = std::make_shared<CustomPageControl>(ui::Rect { 0, 6, screenWidth, 20 });
        pageControl->setActiveImage(ui::Image::named("add_discount_h.png"));
        pageControl->setInactiveImage(ui::Image::named("add_discount.png"));
        bar->addSubview(pageControl);
        pageBkView = std::make_shared<ui::View>(ui::Rect { 0, 4, 28, 25 });
        pageBkView->setBackgroundColor(ui::Color::fromRGB255(239, 82, 39));
        pageLabel = std::make_shared<ui::Label>(ui::Rect { 0, 0, 28, 25 });
        pageLabel->setTextColor(ui::Color::whiteColor());
        pageLabel->setFont(ui::Font::boldSystemFont(13));
        pageLabel->setTextAlignment(ui::TextAlignment::Center);
        pageLabel->setBackgroundColor(ui::Color::clearColor());
        pageLabel->setText(counterText(1, items));
        pageBkView->addSubview(pageLabel);
        bar->addSubview(pageBkView);
        tipLabel = std::make_shared<ui::Label>(ui::Rect { 35, 3, width - 72, 20 });
        tipLabel->setTextColor(ui::Color::whiteColor());
        tipLabel->setFont(ui::Font::systemFont(15));
        tipLabel->setBackgroundColor(ui::Color::clearColor());
        if (!showArray.empty())
            tipLabel->setText(showArray.front()->title);
        bar->addSubview(tipLabel);
        addSubview(bar);
    }
    pageControl->setNumberOfPages(items);
    pageControl->setCurrentPage(0);
    if (showType != 0) {
        pageBkView->setHidden(true);
        pageLabel->setHidden(true);
        tipLabel->setHidden(true);
    }
    if (showType == 2) {
        pageControl->setFrame({ 0, 24, screenWidth, 8 });
        // Replaces the item count set above: 5 score items get 3 dots.
        pageControl->setNumberOfPages(pageCount(showType, items));
        pageControl->setActiveImage(ui::Image::named("add_score_h.png"));
        pageControl->setInactiveImage(ui::Image::named("add_score.png"));
    }
}

void SwitchScrollView::startTimer()
{
    // The timer is a member and holds its callback, so a shared_ptr captured here would make the
    // view keep itself alive.
    std::weak_ptr<SwitchScrollView> weak = self();
    refreshADViewTimer.start(base::RunLoop::main(), kStepInterval, true, [weak] {
        if (auto carousel = weak.lock())
            carousel->showNextAdAction();
    });
}

void SwitchScrollView::showCounter(int page)
{
    // Pages count from 0 and the text from 1: page 0 of 4 items reads "1/4". Score pages stop
    // here, as their page number is not an index into showArray.
    if (showType > 1 || page < 0 || page >= int(showArray.size()))
        return;
    if (pageLabel)
        pageLabel->setText(counterText(page + 1, pageCount(showType, int(showArray.size()))));
    if (tipLabel)
        tipLabel->setText(showArray[size_t(page)]->title);
}

void SwitchScrollView::reloadDataAction()
{
    if (showArray.empty())
        return;
    if (pageControl)
        pageControl->setCurrentPage(currentPage);
    while (!imageScrollView->subviews().empty())
        imageScrollView->subviews().back()->removeFromSuperview();
    getDisplayImagesWithCurpage(currentPage);
    const double width = imageScrollView->frame().width();
    for (size_t i = 0; i < addImageList.size(); ++i) {
        auto page = addImageList[i];
        auto frame = page->frame();
        page->setFrame({ width * double(i), 0, frame.width(), frame.height() });
        imageScrollView->addSubview(page);
    }
    // The jump has no animation, so the rebuild does not show: the item just scrolled to is now
    // the middle page. If the jump is itself reported as a scroll, x equals width, between the two
    // limits in scrollViewDidScroll, and no further turn follows.
    if (scrolls(showType, int(showArray.size())))
        imageScrollView->setContentOffset({ width, 0 });
    showCounter(currentPage);
}

void SwitchScrollView::getDisplayImagesWithCurpage(int page)
{
    addImageList.clear();
    // Entries still waiting belong to the pages being replaced, so they go with them.
    m_waitingPictures.clear();
    // With 4 items and page 0 the slots hold items 3, 0 and 1.
    const int indexes[] = { validPageValue(page - 1), page, validPageValue(page + 1) };
    for (int slot = 0; slot < 3; ++slot)
        addImageList.push_back(makePage(indexes[slot], slot == 1 || m_neighboursLoad));
    // The pages beside the middle one wait for their pictures until the carousel has shown for
    // a moment.
    if (!m_waitingPictures.empty() && scrolls(showType, int(showArray.size())) && !m_neighbourTimer.isActive()) {
        // A timer already running is not restarted, since loadNeighbourPictures takes whatever
        // list is waiting when it fires.
        std::weak_ptr<SwitchScrollView> weak = self();
        m_neighbourTimer.start(base::RunLoop::main(), kNeighbourDelay, false, [weak] {
            if (auto carousel = weak.lock())
                carousel->loadNeighbourPictures();
        });
    }
}

void SwitchScrollView::loadNeighbourPictures()
{
    m_neighboursLoad = true;
    // A drag or a step can get here before the delay is over; the pending call then has nothing
    // left to do.
    m_neighbourTimer.stop();
    auto waiting = std::move(m_waitingPictures);
    m_waitingPictures.clear();
    for (const auto& picture : waiting) {
        // A page replaced in the meantime has taken its picture view with it, and its entry is
        // skipped.
        if (auto view = picture.view.lock())
            ui::WebImage::setImageWithURL(view, picture.url, ui::Image::named("default_ad.png"));
    }
}

std::shared_ptr<ui::View> SwitchScrollView::pageAtIndex(int index)
{
    return makePage(index, true);
}

std::shared_ptr<ui::View> SwitchScrollView::makePage(int index, bool loadPicture)
{
    const auto size = imageScrollView->frame().size;
    auto page = std::make_shared<ui::View>(ui::Rect { 0, 0, size.width, size.height });
    page->setBackgroundColor(ui::Color::clearColor());
    // Score pages and indexes outside the items get an empty, clear page.
    if (showType <= 1 && index >= 0 && index < int(showArray.size())) {
        // A focus picture keeps its shape: it covers the page and is cut at the page's edges.
        auto picture = std::make_shared<ui::ImageView>(ui::Rect { 0, 0, size.width, size.height });
        picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        const std::string& url = showArray[size_t(index)]->thumbImgaeUrl;
        if (loadPicture) {
            ui::WebImage::setImageWithURL(picture, url, ui::Image::named("default_ad.png"));
        } else {
            picture->setImage(ui::Image::named("default_ad.png"));
            // The view is held weakly, so a waiting entry does not keep a discarded page's picture
            // alive.
            m_waitingPictures.push_back({ picture, url });
        }
        page->addSubview(picture);
        // Added after the picture so that it lies on top and takes the tap. It carries the page's
        // own index, which is right for the side pages too, where currentPage would not be.
        auto button = std::make_shared<ui::Button>(ui::Rect { 0, 0, size.width, size.height });
        button->setBackgroundColor(ui::Color::clearColor());
        std::weak_ptr<SwitchScrollView> weak = self();
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, index] {
            if (auto carousel = weak.lock())
                carousel->advertisementTouched(index);
        });
        page->addSubview(button);
    }
    return page;
}

void SwitchScrollView::showNextAdAction()
{
    if (showArray.empty())
        return;
    // The next page is about to slide in, so its picture has to be asked for before the move.
    loadNeighbourPictures();
    const double width = imageScrollView->frame().width();
    showCounter(currentPage);
    // currentPage stays as it is here. The move ends at 2 * width, where scrollViewDidScroll makes
    // the turn and the reload updates counter and title.
    imageScrollView->setContentOffset({ 2 * width, 0 }, true);
}

void SwitchScrollView::advertisementTouched(int index)
{
    auto target = delegate.lock();
    if (target && index >= 0 && index < int(showArray.size()))
        target->showAddsInfo(showArray[size_t(index)]);
}

void SwitchScrollView::viewRemoveAction()
{
    refreshADViewTimer.stop();
}

void SwitchScrollView::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    if (showType == 2 || showArray.empty())
        return;
    const double width = scrollView.frame().width();
    const double x = scrollView.contentOffset().x;
    // With width 320 and 4 items, reaching x = 640 on page 3 asks for page 4, which wraps to 0; x
    // = 0 on page 0 asks for -1, which wraps to 3.
    if (x >= 2 * width) {
        currentPage = validPageValue(currentPage + 1);
        reloadDataAction();
    } else if (x <= 0) {
        currentPage = validPageValue(currentPage - 1);
        reloadDataAction();
    }
}

void SwitchScrollView::scrollViewWillBeginDragging(ui::ScrollView&)
{
    // Keeps the automatic step from moving the strip under the finger;
    // scrollViewDidEndDecelerating starts it again.
    viewRemoveAction();
    loadNeighbourPictures();
}

void SwitchScrollView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    scrollView.setContentOffset({ scrollView.frame().width(), 0 }, true);
    // The same limits as in refreshDataAction: score pages and a single item get no timer.
    if (!refreshADViewTimer.isActive() && showArray.size() >= 2 && showType <= 1)
        startTimer();
}
