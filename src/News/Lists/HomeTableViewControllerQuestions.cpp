// What a question channel's list adds: the bar for asking and for the reader's own questions,
// the buttons that open a long question or answer in place, and the row pictures that grow into
// the gallery and shrink back.

#include "News/Lists/HomeTableViewController.h"

#include "Community/AskAnswerTableViewCell.h"
#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Util/ImageExtend.h"
#include "News/Lists/NewsListRules.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/MLNavigationController.h"
#include "Views/PlexoPhotoView.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

// The bar's buttons check the login, then lead to the composer or to the reader's own questions; a
// sent question comes back through postTieSuccessAction_integral, which loads page 1 again. A
// picture tap stores the question, row and picture index, grows a copy of the picture on the key
// window and then pushes the gallery. The gallery reads its pages from lookEntity, and a tap in it
// shrinks the picture back towards the row. Row numbers are indexes into listArray, and questionAt
// checks them for range and kind.
constexpr double kBarHeight = 50;
constexpr double kGrowDuration = 0.5;

std::shared_ptr<ui::Button> barButton(ui::Rect frame, const char* title)
{
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setFont(ui::Font::systemFont(15));
    button->setTitleColor(ui::Color::fromRGB255(80, 80, 80));
    button->setImageEdgeInsets({ 0, 0, 0, 10 });
    button->setTitleEdgeInsets({ 0, 10, 0, 0 });
    button->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromRGB255(220, 220, 220), frame.size), ui::ControlStateHighlighted);
    return button;
}

// The handler holds the list weakly: the list owns the bar and its buttons, and a strong pointer
// would close a cycle that keeps them all alive. Calling through the member pointer still reaches
// the override of a derived list. `list` must be a HomeTableViewController, because the cast back
// is not checked.
template<typename Action>
void wire(const std::shared_ptr<ui::Button>& button, ui::ViewController& list, Action action)
{
    std::weak_ptr<ui::ViewController> weak = list.weak_from_this();
    button->addTarget(&list, ui::ControlEvent::TouchUpInside, [weak, action] {
        if (auto shown = std::static_pointer_cast<HomeTableViewController>(weak.lock()))
            ((*shown).*action)();
    });
}

// Gives null for an index outside the rows and for a row of another kind, so the row buttons can
// pass on their number unchecked.
std::shared_ptr<AskInfoDetailEntity> questionAt(const std::vector<HttpNewsList::Row>& rows, int index)
{
    if (index < 0 || index >= int(rows.size()))
        return nullptr;
    auto* question = std::get_if<std::shared_ptr<AskInfoDetailEntity>>(&rows[size_t(index)]);
    return question ? *question : nullptr;
}

// The picture view i of the question row on screen, or none.
std::shared_ptr<ui::View> pictureView(ui::TableView& table, int row, int index)
{
    // The rows sit in section 1, where the row number equals the index into listArray. A cell of
    // another class fails the cast and gives null, as does a picture index outside 0 to 2.
    auto cell = std::dynamic_pointer_cast<AskAnswerTableViewCell>(table.cellForRowAtIndexPath({ 1, row }));
    if (!cell || index < 0 || index > 2)
        return nullptr;
    const std::shared_ptr<ui::ImageView> pictures[] = { cell->pic1ImageView, cell->pic2ImageView, cell->pic3ImageView };
    return pictures[index];
}

std::shared_ptr<ui::Window> keyWindow() { return ui::Application::shared().keyWindow(); }

}

void HomeTableViewController::installQuestionBar()
{
    if (!NewsListRules::isQuestions(channelStyle()) || fromSearch)
        return;
    const double width = ui::Screen::main().bounds().width();
    const double height = view()->frame().height();
    // The bar is built once; later calls only place it again for the current height of the view.
    if (!questionBar) {
        questionBar = std::make_shared<ui::View>();
        questionBar->setBackgroundColor(ui::Color::whiteColor());
        questionBar->layer().setBorderWidth(0.5);
        questionBar->layer().setBorderColor(ui::Color::fromRGB255(220, 220, 220));
        auto ask = barButton({ 0, 0, width / 2, kBarHeight }, "我来提问");
        ask->setImage(ui::Image::named("postbar_red"));
        wire(ask, *this, &HomeTableViewController::askButtonClicked);
        questionBar->addSubview(ask);
        // At 30 high from y 10, the divider leaves 10 above and 10 below in the bar's 50.
        auto divider = std::make_shared<ui::View>(ui::Rect { width / 2, 10, 1, 30 });
        divider->setBackgroundColor(ui::Color::fromRGB255(235, 235, 235));
        questionBar->addSubview(divider);
        auto mine = barButton({ width / 2, 0, width / 2, kBarHeight }, "我的提问");
        mine->setImage(ui::Image::named("question_mine"));
        mine->setImage(ui::Image::named("question_mine"), ui::ControlStateHighlighted);
        wire(mine, *this, &HomeTableViewController::questionButtonClicked);
        questionBar->addSubview(mine);
    }
    // In a view 600 high the bar starts at y 550 and the table gets the 550 above it, so the last
    // row is not covered.
    questionBar->setFrame({ 0, height - kBarHeight, width, kBarHeight });
    view()->addSubview(questionBar);
    tableView->setFrame({ 0, 0, width, height - kBarHeight });
}

// Repeats the test and the table size of installQuestionBar; a change to one has to be made in the
// other.
void HomeTableViewController::resetContentAction()
{
    if (NewsListRules::isQuestions(channelStyle()) && !fromSearch)
        tableView->setFrame({ 0, 0, ui::Screen::main().bounds().width(), view()->frame().height() - kBarHeight });
}

void HomeTableViewController::askButtonClicked()
{
    // The tap ends at the login scene; nothing here goes on to the composer afterwards.
    if (!AccountService::shared().isLoggedIn()) {
        gotoLoginVCAction();
        return;
    }
    // The list passes itself weakly as the one to be told of a sent question, so an open composer
    // need not keep it alive.
    if (auto router = AppRouter::current())
        router->presentQuestionComposer(*ownerScreen(), channelId(), weak_from_this());
}

void HomeTableViewController::postTieSuccessAction_integral(const std::shared_ptr<void>&, int)
{
    // The composer has put the server's notice up: the reload's own notices do not take its place.
    keepNoticesOfASend();
    // Comes after the marking, which covers just the notices that are up at that moment; the
    // reload may put up its own.
    getDataWithShowingRefreshHeader();
}

void HomeTableViewController::questionButtonClicked()
{
    if (!AccountService::shared().isLoggedIn()) {
        gotoLoginVCAction();
        return;
    }
    auto navigation = ownerScreen()->navigationController();
    if (auto router = AppRouter::current(); router && navigation)
        router->openMyQuestions(*navigation);
}

// The flag sits on the entity shared with the row source, so the reload draws the text open and
// measures its row anew. Nothing here folds it again.
void HomeTableViewController::contentMoreButtonClicked(int row)
{
    if (auto question = questionAt(listArray, row)) {
        question->isContentOpen = true;
        reloadData();
    }
}

void HomeTableViewController::answerMoreButtonClicked(int row)
{
    if (auto question = questionAt(listArray, row)) {
        question->isAnswerOpen = true;
        reloadData();
    }
}

void HomeTableViewController::picButtonClicked(int row, int picture)
{
    auto question = questionAt(listArray, row);
    if (!question)
        return;
    // Stored before the animation, since its end reads showImgIndex and the gallery then asks for
    // the pictures of lookEntity. showImgRow is kept for the way back, to find the row again.
    lookEntity = question;
    showImgIndex = picture;
    showImgRow = row;
    weixinLargePhotoAnimation(pictureView(*tableView, row, picture));
}

void HomeTableViewController::weixinLargePhotoAnimation(const std::shared_ptr<ui::View>& picture)
{
    // The gallery is pushed at the end of the animation, so without a key window it does not open
    // either.
    auto window = keyWindow();
    if (!window)
        return;
    const ui::Rect whole = window->bounds();
    auto backdrop = std::make_shared<ui::View>(whole);
    backdrop->setBackgroundColor(ui::Color::blackColor());
    backdrop->setAlpha(0);
    // The backdrop fills the window, so the thumbnail's place is converted to window coordinates
    // and the copy starts exactly over it. Without a picture view the copy starts at full size and
    // empty.
    auto copy = std::make_shared<ui::ImageView>(picture ? picture->convertRectTo(picture->bounds(), window.get()) : whole);
    if (auto button = std::dynamic_pointer_cast<ui::Button>(picture))
        copy->setImage(button->image());
    else if (auto view = std::dynamic_pointer_cast<ui::ImageView>(picture))
        copy->setImage(view->image());
    // Starting in the thumbnail's own mode keeps the first frame looking like the row; the
    // animation then changes to the aspect fit.
    if (picture)
        copy->setContentMode(picture->contentMode());
    backdrop->addSubview(copy);
    window->addSubview(backdrop);

    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ui::View::animate(kGrowDuration, [backdrop, copy, whole] {
        copy->setFrame(whole);
        copy->setContentMode(ui::ContentMode::ScaleAspectFit);
        backdrop->setAlpha(1);
    }, [weak, backdrop](bool) {
        // Removed before the checks below, so that the black view does not stay over the window
        // when the list has gone or has no stack.
        backdrop->removeFromSuperview();
        auto list = std::static_pointer_cast<HomeTableViewController>(weak.lock());
        if (!list)
            return;
        // After this `par` can be locked and used at once on the next line, also for a list that
        // had no owner.
        if (!list->par.lock())
            list->par = list;
        auto navigation = list->par.lock()->navigationController();
        if (!navigation)
            return;
        auto gallery = PlexoPhotoScrollViewController::initWithDataSource_andStartWithPhotoAtIndex(
            std::dynamic_pointer_cast<PlexoPhotoBrowserDataSource>(list), uint64_t(list->showImgIndex));
        gallery->delegate = std::dynamic_pointer_cast<PlexoPhotoScrollViewControllerDelegate>(list);
        // Pushed without animation, because the grown copy has already made the transition.
        navigation->pushViewController(gallery, false);
        // Dragging back stays off while the gallery is up; photoDidClicked_photoIndex_fakeImgView
        // turns it on again.
        if (auto dragBack = std::dynamic_pointer_cast<MLNavigationController>(navigation))
            dragBack->canDragBack = false;
    });
}

int64_t HomeTableViewController::numberOfPhotos()
{
    return lookEntity ? int64_t(lookEntity->imgs.size()) : 0;
}

void HomeTableViewController::imageAtIndex_photoView(int64_t index, PlexoPhotoView& page)
{
    // An index outside the pictures, or no stored question, leaves the page as it is.
    if (lookEntity && index >= 0 && index < int64_t(lookEntity->imgs.size()))
        page.setImageWithURL(lookEntity->imgs[size_t(index)]);
}

void HomeTableViewController::photoDidClicked_photoIndex_fakeImgView(PlexoPhotoScrollViewController& gallery, int32_t index,
    const std::shared_ptr<ui::ImageView>& fakeImgView)
{
    if (auto dragBack = std::dynamic_pointer_cast<MLNavigationController>(ownerScreen()->navigationController()))
        dragBack->canDragBack = true;
    // The pop is not animated and comes before the row's picture is looked up, so the list is back
    // beneath the shrinking picture.
    if (auto navigation = gallery.navigationController())
        navigation->popViewControllerAnimated(false);
    auto window = keyWindow();
    // The gallery is closed by now; only the shrinking is left out.
    if (!fakeImgView || !window)
        return;
    auto backdrop = fakeImgView->superview();
    // The reader may have paged on, so the index reported by the gallery counts, not showImgIndex.
    // Index 3 or a row scrolled out of sight has no view here: the picture then keeps its frame
    // while the backdrop fades.
    auto target = pictureView(*tableView, showImgRow, index);
    const ui::Rect place = target ? target->convertRectTo(target->bounds(), window.get()) : fakeImgView->frame();
    ui::View::animate(kGrowDuration, [fakeImgView, backdrop, place] {
        fakeImgView->setFrame(place);
        if (backdrop)
            backdrop->setAlpha(0);
    }, [fakeImgView](bool) { fakeImgView->removeFromSuperview(); });
}
