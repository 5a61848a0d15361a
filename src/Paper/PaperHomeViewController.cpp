/*
 * Shows an issue as vertically paged pictures with tappable areas, and ties together the loader,
 * the bottom bar, the pickers and the list form. The loader holds the pages and the day; it calls
 * back here to draw, to show waiting or failure and to end a refresh. Page containers are built on
 * demand into scrollPages, whose slots follow the order of paperArray. showRow is the current
 * edition, shared by scrolling, the edition picker and the list form, and currentType tells
 * whether the list form lies on top and needs the results too. viewDidLoad has to run first, since
 * it creates the loader that paperArray reads through.
 */
#include "Paper/PaperHomeViewController.h"

#include "Model/Entity/PaperAreaEntity.h"
#include "Model/Entity/PaperlistEntity.h"
#include "Model/Request/HttpUpdate.h"
#include "Paper/CommonPickerView.h"
#include "Paper/PaperBottomBar.h"
#include "Paper/PaperItemView.h"
#include "Paper/PaperListViewController.h"
#include "Paper/PaperPageLayout.h"
#include "Paper/PaperPickerPanel.h"
#include "Paper/PaperPickerRules.h"
#include "Paper/PaperWaitView.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/AppState.h"
#include "Shell/Base/MLNavigationController.h"
#include "Views/ExpectionHandleView.h"
#include "Views/PercentActivityView.h"
#include "Views/RivoRefreshTableHeaderView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/base/Date.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/FlipTransition.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

const ui::Color kHighlight = ui::Color::blackColor().withAlpha(0.4);

ui::Rect screenBounds() { return ui::Screen::main().bounds(); }

}

std::shared_ptr<ui::Label> PaperHomeViewController::makeTitleLabel(double width)
{
    auto label = std::make_shared<ui::Label>(ui::Rect { 0, 0, width, 44 });
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::boldSystemFont(17));
    label->setTextColor(ui::Color::fromRGB255(81, 81, 81));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setUserInteractionEnabled(false);
    label->setText(kTitle);
    return label;
}

void PaperHomeViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    const ui::Rect screen = screenBounds();
    auto self = std::static_pointer_cast<PaperHomeViewController>(shared_from_this());
    // The loader takes this controller as its Screen, and paperArray dereferences the loader
    // without a check, so it is made before the views.
    m_loader = PaperIssueLoader::create(screen.height(), *this);
    view()->setBackgroundColor(ui::Color::fromRGB255(248, 248, 248));

    showTitleNaviAction(1);
    titleLabel = makeTitleLabel(screen.width());
    topTitleView->addSubview(titleLabel);

    paperHeight = PaperIssueReader::paperHeight(screen.height());
    // Paging moves by the scroll view's own height, so its height is one pitch: a page and the gap
    // under it.
    contentScrollView = std::make_shared<ui::ScrollView>(ui::Rect { 0, topTitleView->frame().maxY(), screen.width(), pitch() });
    contentScrollView->setPagingEnabled(true);
    contentScrollView->setBackgroundColor(ui::Color::clearColor());
    contentScrollView->setShowsHorizontalScrollIndicator(false);
    contentScrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
    view()->addSubview(contentScrollView);
    const double height = contentScrollView->frame().height();
    // Placed directly above the content's top edge, so it comes into sight only when the reader
    // pulls down past the first page.
    refreshHeaderView = std::make_shared<RivoRefreshTableHeaderView>(ui::Rect { 0, -height, screen.width(), height });
    refreshHeaderView->setBackgroundColor(view()->backgroundColor());
    refreshHeaderView->setDelegate(std::static_pointer_cast<RivoRefreshTableHeaderDelegate>(self));
    contentScrollView->addSubview(refreshHeaderView);
    refreshHeaderView->refreshLastUpdatedDate();

    showBottomViewAction();
    // Started last, because the loader's calls back into this controller use the scroll view, the
    // title bar and the date label.
    m_loader->startLoadDataWithRollingWait();
}

void PaperHomeViewController::showBottomViewAction()
{
    const ui::Rect screen = screenBounds();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Turns a method of this class into a callback for the bar and the picker panel. The
    // controller owns both, so the callback holds it weakly; a strong pointer would form a cycle.
    auto act = [weak](void (PaperHomeViewController::*action)()) {
        return [weak, action] {
            if (auto paper = std::static_pointer_cast<PaperHomeViewController>(weak.lock()))
                (paper.get()->*action)();
        };
    };
    // The date side starts with a plain word in place of a date, until showDate replaces it.
    bottomBar = PaperBottomBar::make(screen.width(), screen.height(), PaperBottomBar::Style::PageView, banner, "期次",
        act(&PaperHomeViewController::bannerButtonClicked), act(&PaperHomeViewController::periodButtonClicked));
    bannerNumLabel = bottomBar.bannerNumLabel;
    periodLabel = bottomBar.periodLabel;
    view()->addSubview(bottomBar.bar);
    pickers = PaperPickerPanel::create(act(&PaperHomeViewController::pickerCommitButtonClicked));
}

double PaperHomeViewController::pitch() const
{
    // The 10 is the gap between pages. With a page 500 high the pitch is 510, and the page at
    // index 2 starts at 1020. PaperPageLayout::pageFrame works from the screen height instead of
    // this value, so the two must agree or jumps and paging will miss the page tops.
    return paperHeight + 10;
}

void PaperHomeViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView) {
        statusView->setHidden(false);
        view()->bringSubviewToFront(statusView.get());
    }
    if (!m_loader)
        return;
    // The loader judges from the shared app state whether the paper may stay open. When it may
    // not, the screen is popped without animation.
    if (m_loader->appearing(AppState::shared()) == PaperIssueLoader::Appearance::Close) {
        if (auto navigation = navigationController())
            navigation->popViewControllerAnimated(false);
    }
}

void PaperHomeViewController::viewDidDisappear(bool animated)
{
    ParentController::viewDidDisappear(animated);
    auto navigation = navigationController();
    // The view also disappears when an article is pushed over it. The controller is then still in
    // the stack and keeps its pictures for the way back. Without a navigation controller it counts
    // as gone.
    const bool stacked = navigation && std::ranges::find(navigation->viewControllers(), shared_from_this()) != navigation->viewControllers().end();
    if (stacked)
        return;
    // Gone from the stack: its pages (2 MB and more each at the screen's size) would otherwise
    // stay in the image cache's memory until a memory warning. Their files stay on disk.
    auto& cache = ui::ImageCache::shared();
    for (const auto& address : m_pagePictures)
        cache.removeImageFromMemory(address);
    m_pagePictures.clear();
}

void PaperHomeViewController::navLeftAction()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// --- Drawing ---

void PaperHomeViewController::removePageViews()
{
    // Slots of pages not built yet are null. Once the vector is emptied, loadScrollViewWithPage
    // turns down every index until showContentAction sizes it again.
    for (auto& page : scrollPages) {
        if (page)
            page->removeFromSuperview();
    }
    scrollPages.clear();
}

void PaperHomeViewController::clearView()
{
    removePageViews();
    m_loader->clear();
}

void PaperHomeViewController::showContentAction()
{
    removePageViews();
    showRow = 0;
    const auto& pages = paperArray();
    const double width = screenBounds().width();
    if (!pages.empty()) {
        if (noContentView)
            noContentView->removeFromSuperview();
        showBanner(0);
        // The slots must exist before the first page is built, since loadScrollViewWithPage checks
        // its index against their number.
        scrollPages.assign(pages.size(), nullptr);
        contentScrollView->setContentSize({ width, pitch() * double(pages.size()) });
        contentScrollView->setContentOffset({ 0, 0 });
        for (int page : PaperPageLayout::pagesAtDrawing(int(pages.size())))
            loadScrollViewWithPage(page);
        // Only a list form that is on top is refreshed here; one that is turned away gets the
        // current pages from navRightAction at the next turn.
        if (currentType == 1 && paperListVC) {
            paperListVC->showBannerRow = showRow;
            paperListVC->showTime = m_loader->showTime();
            paperListVC->reloadWithArray(pages);
        }
        return;
    }
    // An empty result also empties the list form, so it does not go on showing the pages of the
    // day before the change.
    if (currentType == 1 && paperListVC) {
        paperListVC->showTime = m_loader->showTime();
        paperListVC->reloadWithArray({});
    }
    contentScrollView->setContentSize({ width, 0 });
    contentScrollView->setContentOffset({ 0, 0 });
    // A failure with a message is told as a notice and ends here, so that it is not presented as
    // an issue without content.
    if (!m_loader->errorMessage().empty()) {
        showNotice(m_loader->errorMessage());
        return;
    }
    if (!noContentView) {
        const ui::Rect screen = screenBounds();
        noContentView = ExpectionHandleView::instanseFromNib();
        // Leaves 64 points free at the top and the bottom bar's 50 below: on a screen 568 high the
        // view is 454 high. It lies over the scroll view, and its interaction is switched off
        // below so that a pull to refresh still gets through.
        noContentView->setFrame({ 0, 64, screen.width(), screen.height() - 64 - 50 });
        noContentView->setBackgroundColor(ui::Color::clearColor());
        noContentView->errLabel()->setText(kNoContent);
        noContentView->setUserInteractionEnabled(false);
    }
    if (!noContentView->superview())
        view()->addSubview(noContentView);
}

void PaperHomeViewController::loadScrollViewWithPage(int page)
{
    // Scrolling and jumps ask for the same neighbours again and again; a filled slot ends the call
    // here, so a page never gets a second container.
    if (page < 0 || page >= int(scrollPages.size()) || scrollPages[size_t(page)])
        return;
    const auto& entity = paperArray()[size_t(page)];
    const ui::Rect screen = screenBounds();
    auto container = std::make_shared<ui::View>(PaperPageLayout::pageFrame(page, screen.width(), screen.height()));
    auto picture = std::make_shared<ui::ImageView>(container->bounds());
    picture->setContentMode(ui::ContentMode::ScaleToFill);
    container->addSubview(picture);
    auto spinner = std::make_shared<ui::ActivityIndicator>(ui::Rect { 0, 0, 30, 30 }, ui::ActivityIndicatorStyle::Gray);
    spinner->setCenter(container->bounds().center());
    container->addSubview(spinner);
    spinner->startAnimating();
    // The page may be removed before its picture arrives. The container owns the spinner, so the
    // weak pointer is then empty and the completion does nothing.
    std::weak_ptr<ui::ActivityIndicator> weakSpinner = spinner;
    // Noted when the picture is requested, not when it arrives. The set outlives a change of
    // issue, so viewDidDisappear also frees the pictures of days looked at earlier.
    if (!entity->cover.empty())
        m_pagePictures.insert(entity->cover);
    ui::WebImage::setImageWithURL(picture, entity->cover, {}, [weakSpinner](std::shared_ptr<ui::Image>) {
        if (auto turning = weakSpinner.lock()) {
            turning->stopAnimating();
            turning->removeFromSuperview();
        }
    });

    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    for (size_t index = 0; index < entity->areas.size(); ++index) {
        // An outline that yields no points gets no view, but the index still counts. If the area
        // at index 1 is skipped, the next one keeps index 2 and so still matches entity->areas
        // when tapped.
        const auto points = PaperItemView::pointsFromOutline(entity->areas[index]->points);
        if (points.empty())
            continue;
        auto area = std::make_shared<PaperItemView>(points);
        // The tag names the area to those who look it up in the view tree; the tap carries its
        // page and area itself.
        area->setTag(PaperPageLayout::tag(page, int(index)));
        auto press = std::make_shared<ui::LongPressGestureRecognizer>();
        press->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
            if (auto paper = std::static_pointer_cast<PaperHomeViewController>(weak.lock()))
                paper->buttonLongPressed(recognizer);
        });
        area->addGestureRecognizer(press);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addTarget(this, [weak, page, area = int(index)](ui::GestureRecognizer& recognizer) {
            if (auto paper = std::static_pointer_cast<PaperHomeViewController>(weak.lock()))
                paper->tapAction(recognizer, page, area);
        });
        area->addGestureRecognizer(tap);
        container->addSubview(area);
    }
    contentScrollView->addSubview(container);
    // Filling the slot marks the page as built and lets removePageViews find its container.
    scrollPages[size_t(page)] = container;
}

void PaperHomeViewController::showBanner(int row)
{
    showRow = row;
    const auto& pages = paperArray();
    if (row < 0 || row >= int(pages.size()))
        return;
    // The bar shows the page's own banci, not its row plus one, so the text stays right even where
    // an issue's numbering has gaps.
    banner = pages[size_t(row)]->banci;
    if (bannerNumLabel)
        bannerNumLabel->setText(banner);
}

void PaperHomeViewController::reSetBannerRowAction(int index)
{
    const int pages = int(paperArray().size());
    if (index < 0 || index >= pages)
        return;
    // The banner is set directly because a jump without animation has no deceleration at whose end
    // scrollViewDidEndDecelerating could do it. The pages are built before the offset changes, so
    // the reader lands on a container that is already there. With a pitch of 510, index 3 goes to
    // offset 1530.
    showBanner(index);
    for (int page : PaperPageLayout::pagesAround(index, pages))
        loadScrollViewWithPage(page);
    contentScrollView->setContentOffset({ 0, pitch() * index }, false);
}

// --- Areas ---

void PaperHomeViewController::buttonLongPressed(ui::GestureRecognizer& recognizer)
{
    auto* area = dynamic_cast<PaperItemView*>(recognizer.view());
    if (!area)
        return;
    // A finger that moves during the press falls to the default case, so the highlight stays until
    // the press ends or is cancelled.
    switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began:
        area->setAreaColor(kHighlight);
        break;
    case ui::GestureRecognizerState::Ended:
    case ui::GestureRecognizerState::Cancelled:
        // A press the system took away must not leave its highlight behind.
        area->setAreaColor(ui::Color::clearColor());
        break;
    default:
        break;
    }
}

void PaperHomeViewController::tapAction(ui::GestureRecognizer& recognizer, int page, int index)
{
    auto* tapped = dynamic_cast<PaperItemView*>(recognizer.view());
    // paperClicked stays set from an accepted tap until resumeAction, so a second tap during the
    // delay cannot open another article.
    if (paperClicked || !tapped)
        return;
    const auto& pages = paperArray();
    // The tap carries the page and area numbers from when its page was built, so they are checked
    // against the pages held now before being used as indexes.
    if (page < 0 || page >= int(pages.size()) || index < 0 || index >= int(pages[size_t(page)]->areas.size()))
        return;
    paperClicked = true;
    selectView = std::static_pointer_cast<PaperItemView>(tapped->shared_from_this());
    selectView->setAreaColor(kHighlight);
    // The timer's closure shares ownership of the area, so the chosen article can still open if
    // the issue is replaced during the delay.
    auto area = pages[size_t(page)]->areas[size_t(index)];
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    m_openTimer.start(base::RunLoop::main(), kOpenDelay, false, [weak, area] {
        if (auto paper = std::static_pointer_cast<PaperHomeViewController>(weak.lock()))
            paper->resumeAction(area);
    });
}

void PaperHomeViewController::resumeAction(const std::shared_ptr<PaperAreaEntity>& area)
{
    // selectView is still the area that was tapped, because tapAction accepts no other tap before
    // paperClicked is cleared at the end of this method.
    if (selectView)
        selectView->setAreaColor(ui::Color::clearColor());
    showEntityInfoAction(*area);
    paperClicked = false;
}

void PaperHomeViewController::showEntityInfoAction(const PaperAreaEntity& area)
{
    auto navigation = navigationController();
    if (auto router = AppRouter::current(); navigation && router)
        router->openArticle(*navigation, PaperPageLayout::articleInputs(area));
}

// --- The page view ---

void PaperHomeViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    if (refreshHeaderView)
        refreshHeaderView->rivoRefreshScrollViewDidScroll(scrollView);
}

void PaperHomeViewController::scrollViewDidEndDragging_willDecelerate(ui::ScrollView& scrollView, bool)
{
    if (refreshHeaderView)
        refreshHeaderView->rivoRefreshScrollViewDidEndDragging(scrollView);
    const int pages = int(paperArray().size());
    if (pages == 0)
        return;
    // Runs as the finger lifts, before the scroll view has settled, so the neighbouring pages are
    // being built while the view still moves towards them.
    const int page = PaperPageLayout::pageAt(scrollView.contentOffset().y, pitch(), pages);
    for (int built : PaperPageLayout::pagesAround(page, pages))
        loadScrollViewWithPage(built);
}

void PaperHomeViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    const int pages = int(paperArray().size());
    if (pages == 0)
        return;
    // The edition changes where the movement comes to rest, not on the way, so pages passed in a
    // fling do not flicker through the bar.
    showBanner(PaperPageLayout::pageAt(scrollView.contentOffset().y, pitch(), pages));
}

void PaperHomeViewController::rivoRefreshTableHeaderDidTriggerRefresh(int)
{
    m_loader->getData();
}

std::optional<base::Date> PaperHomeViewController::rivoRefreshTableHeaderDataSourceLastUpdated(ui::View&)
{
    return base::Date::now();
}

void PaperHomeViewController::doneLoadingTableViewData()
{
    // The refresh header learns from this flag whether a load is running, so it is lowered before
    // a header is told to close. Only the form that is on top is told.
    m_loader->setReloading(false);
    if (currentType != 0 && paperListVC) {
        paperListVC->doneLoadingTableViewData();
        return;
    }
    if (refreshHeaderView && contentScrollView)
        refreshHeaderView->rivoRefreshScrollViewDataSourceDidFinishedLoading(*contentScrollView);
}

// --- What the loader asks ---

void PaperHomeViewController::showProgressStrip(bool shown)
{
    if (shown)
        PercentActivityView::show(percentActiveView, { 0, topTitleView->frame().maxY(), screenBounds().width(), 2.5 }, view());
    else
        PercentActivityView::finish(percentActiveView);
}

void PaperHomeViewController::showLoadingView(bool shown)
{
    if (shown)
        paperwait::show(*this);
    else
        paperwait::hide(*this);
}

void PaperHomeViewController::showRetryView(bool shown)
{
    if (!shown) {
        if (waitviewrequestfail)
            waitviewrequestfail->removeFromSuperview();
        return;
    }
    // The list form lying over the page view stops its loading view and tells the reader.
    if (currentType == 1 && paperListVC)
        paperListVC->loadFailed();
    if (!waitviewrequestfail) {
        // Fills the first page below its top 50 points: with a pitch of 510 it is 460 high. It is
        // made once and kept, and as a child of the scroll view it moves with the pages.
        waitviewrequestfail = std::make_shared<WaitSingleError>(ui::Rect { 0, 50, screenBounds().width(), pitch() - 50 });
        waitviewrequestfail->setBackgroundColor(ui::Color::clearColor());
        waitviewrequestfail->errLabel()->setText(PaperIssueLoader::kConnectionFailed);
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        waitviewrequestfail->btn()->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
            if (auto paper = std::static_pointer_cast<PaperHomeViewController>(weak.lock()))
                paper->failButtonClicked();
        });
    }
    contentScrollView->addSubview(waitviewrequestfail);
}

void PaperHomeViewController::failButtonClicked()
{
    // A retry from the button has no pulled-down header to show that work is going on, so the
    // loading view is raised before the request.
    showLoadingView(true);
    m_loader->getData();
}

void PaperHomeViewController::showNotice(const std::string& text)
{
    // Uses the last window of the application, so that the notice is not tied to this view, and
    // falls back to the view when there is no window. Its interaction is switched off so that it
    // does not block touches while it shows.
    const auto& windows = ui::Application::shared().windows();
    std::shared_ptr<ui::View> host = windows.empty() ? view() : std::static_pointer_cast<ui::View>(windows.back());
    if (auto notice = ui::Notice::showText(host, text, 2.0))
        notice->setUserInteractionEnabled(false);
}

void PaperHomeViewController::showDate(const std::string& day)
{
    if (periodLabel)
        periodLabel->setText(day);
}

void PaperHomeViewController::pushProfileCompletion()
{
    auto navigation = navigationController();
    if (auto router = AppRouter::current(); navigation && router)
        router->openProfileCompletion(*navigation);
}

// --- The pickers ---

void PaperHomeViewController::bannerButtonClicked()
{
    const auto& pages = paperArray();
    if (pages.empty())
        return;
    // Both pickers share one commit callback, and pickerType tells pickerCommitButtonClicked which
    // of them to read.
    pickerType = 0;
    std::vector<std::string> bancis;
    for (const auto& page : pages)
        bancis.push_back(page->banci);
    pickers->openEdition(*view(), m_loader->showTime(), std::move(bancis), showRow);
}

void PaperHomeViewController::periodButtonClicked()
{
    // Without a known day there is nothing to set the wheel to, so the date picker stays shut
    // until the loader has one.
    if (m_loader->showTime().empty())
        return;
    pickerType = 1;
    auto& defaults = base::UserDefaults::standard();
    // The limits come from the user defaults under HttpUpdate's keys; the present moment is passed
    // along for working out the latest one.
    pickers->openDate(*view(), m_loader->showTime(), defaults.string(HttpUpdate::kPaperMinDateKey),
        PaperPickerRules::maximumMoment(defaults.string(HttpUpdate::kPaperMaxDateKey), base::Date::now()));
}

void PaperHomeViewController::pickerCloseButtonClicked()
{
    pickers->close();
}

void PaperHomeViewController::pickerCommitButtonClicked()
{
    // The panel is closed before the choice is read, so close() has to leave the picker views and
    // their selected values in place.
    pickers->close();
    if (pickerType == 1) {
        // The chosen day is weighed against the one on show, and without a result the issue stays
        // as it is.
        if (auto day = PaperPickerRules::dayToLoad(PaperPickerRules::dayOfMoment(pickers->datePicker->getSetDateAction()), m_loader->showTime()))
            loadDay(*day);
        return;
    }
    auto picker = pickers->editionPicker(m_loader->showTime());
    if (picker && !paperArray().empty())
        reSetBannerRowAction(PaperPickerRules::editionRow(picker->showRow, int(paperArray().size())));
}

void PaperHomeViewController::loadDay(const std::string& day)
{
    // The old issue is cleared before the new day is set, so the day is written to an emptied
    // loader. The reloading flag is lowered before the new load begins, and the date label changes
    // at once without waiting for an answer.
    clearView();
    m_loader->setShowTime(day);
    m_loader->setReloading(false);
    m_loader->startLoadDataWithRollingWait();
    showRow = 0;
    showDate(day);
}

// --- The list form ---

void PaperHomeViewController::showBackdrop()
{
    auto navigation = std::dynamic_pointer_cast<MLNavigationController>(navigationController());
    if (!navigation)
        return;
    // The backdrop goes up just before a flip and stays 1.2 seconds against the flip's 1.0, so
    // black lies behind the whole turn. The timer holds the navigation controller weakly and does
    // nothing if it has gone.
    navigation->setBlackGroundViewAction(true);
    std::weak_ptr<MLNavigationController> weak = navigation;
    m_backdropTimer.start(base::RunLoop::main(), kBackdrop, false, [weak] {
        if (auto backdrop = weak.lock())
            backdrop->setBlackGroundViewAction(false);
    });
}

void PaperHomeViewController::navRightAction()
{
    const auto& pages = paperArray();
    if (pages.empty())
        return;
    // A list form kept from an earlier turn may hold another day or edition, so it is given the
    // current ones before it is shown.
    if (paperListVC) {
        paperListVC->showBannerRow = showRow;
        paperListVC->showTime = m_loader->showTime();
        paperListVC->reloadWithArray(pages);
    } else {
        paperListVC = PaperListViewController::initWithArray(pages);
        // The cast goes down to this class first, because the controller base and
        // PaperListDelegate are related only through it.
        paperListVC->delegate = std::static_pointer_cast<PaperListDelegate>(std::static_pointer_cast<PaperHomeViewController>(shared_from_this()));
        paperListVC->showBannerRow = showRow;
        paperListVC->showTime = m_loader->showTime();
        addChildViewController(paperListVC);
    }
    showBackdrop();
    auto list = paperListVC;
    ui::FlipTransition::flip(*view(), ui::FlipTransition::Side::FromLeft, kFlip, [&] {
        list->view()->setFrame(view()->bounds());
        view()->addSubview(list->view());
    });
    list->appear();
    // From here on, load results and the end of a refresh are passed to the list form as well.
    currentType = 1;
}

void PaperHomeViewController::backAction(int kind)
{
    // Kind 1 leaves the paper altogether and kind 0 turns back to the pages; other values are
    // ignored.
    if (kind == 1) {
        navLeftAction();
        return;
    }
    if (kind != 0 || !paperListVC)
        return;
    showBackdrop();
    auto list = paperListVC;
    // Only the view is taken away. The list controller stays in paperListVC for the next turn.
    ui::FlipTransition::flip(*view(), ui::FlipTransition::Side::FromRight, kFlip, [&] { list->view()->removeFromSuperview(); });
    currentType = 0;
}

void PaperHomeViewController::getDataAction_refresh(const std::string& day, bool refresh)
{
    if (!refresh) {
        loadDay(day);
        return;
    }
    // A refresh leaves the drawn pages in place while the server is asked, whereas loadDay above
    // clears them first.
    m_loader->setShowTime(day);
    showDate(day);
    m_loader->getData();
}
