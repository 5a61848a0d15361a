/*
 * Runs a modal photo grid over a PhotoPickerModel, which holds both the listed and the chosen
 * pictures. Loading the view builds the bar and table, then posts one library read; its groups
 * fill the model, and the end of the read sorts it and reloads the table. Each cell gets three
 * pictures from the model and reports taps back through zelkAssetSelectAction, which lets the
 * model decide and redraws. Thumbnails arrive later and are written into the same shared records.
 * Callbacks hold the controller weakly, so a late one finds nothing once the picker is gone.
 */
#include "Views/MultipleSelectImageController.h"

#include "Views/ZelkAssetCell.h"
#include "platform/base/Device.h"
#include "platform/base/RunLoop.h"
#include "platform/services/PhotoAsset.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <utility>

namespace {

const ui::Color kBarInk = ui::Color::fromRGB255(82, 82, 82);

bool isSystem7OrLater()
{
    // The version test is shared with the parent class, so the bar height and the offset of its
    // contents follow one rule.
    return ParentController::hasStatusStrip(base::Device::systemVersion());
}

std::shared_ptr<ui::Button> barButton(const std::string& title, ui::Rect frame)
{
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setFont(ui::Font::boldSystemFont(17));
    button->setTitleColor(kBarInk);
    return button;
}

}

std::shared_ptr<MultipleSelectImageController> MultipleSelectImageController::initWithChooseArr(
    const std::vector<std::shared_ptr<ImageEntity>>& chosen)
{
    auto picker = std::make_shared<MultipleSelectImageController>();
    // The vector is copied but its records are shared: adding or removing choices here leaves the
    // caller's list as it was, while a change to a record would be seen by both.
    picker->m_model = PhotoPickerModel(chosen);
    return picker;
}

double MultipleSelectImageController::titleBarHeight()
{
    return isSystem7OrLater() ? 64 : 44;
}

void MultipleSelectImageController::viewDidLoad()
{
    // The parent's loading runs first, so the bar and grid are added over whatever it has put in
    // the view.
    ParentController::viewDidLoad();
    const ui::Rect screen = ui::Screen::main().bounds();
    const double W = screen.width();
    const double H = screen.height();
    const double B = titleBarHeight();
    const double T = barTop(isSystem7OrLater());
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    // Needs the controller to be owned by a shared_ptr already, as initWithChooseArr ensures. The
    // button handlers capture this weak pointer because the controller owns the view that holds
    // the buttons; a strong capture would close a cycle and keep the picker alive.
    std::weak_ptr<MultipleSelectImageController> weak = std::static_pointer_cast<MultipleSelectImageController>(shared_from_this());

    auto bar = std::make_shared<ui::View>(ui::Rect { 0, 0, W, B });
    bar->setBackgroundColor(ui::Color::fromRGB255(250, 248, 251));
    auto cancel = barButton("取消", { 0, T, 52, 44 });
    cancel->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = weak.lock())
            self->cancelButtonClicked();
    });
    bar->addSubview(cancel);
    // The title leaves 80 points free on each side, so its centred text stays clear of the
    // 52-point buttons.
    auto title = std::make_shared<ui::Label>(ui::Rect { 80, T, W - 160, 44 });
    title->setBackgroundColor(ui::Color::clearColor());
    title->setFont(ui::Font::boldSystemFont(22));
    title->setTextColor(kBarInk);
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText("选择照片");
    bar->addSubview(title);
    auto ok = barButton("确定", { W - 52, T, 52, 44 });
    ok->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = weak.lock())
            self->okAction();
    });
    bar->addSubview(ok);
    // A half-point rule along the bar's lower edge, inside its height, so the table can start
    // exactly at B.
    auto line = std::make_shared<ui::View>(ui::Rect { 0, B - 0.5, W, 0.5 });
    line->setBackgroundColor(ui::Color::fromRGB255(200, 200, 200));
    bar->addSubview(line);
    root->addSubview(bar);

    m_contentTableView = std::make_shared<ui::TableView>(ui::Rect { 0, B, W, H - 64 });
    m_contentTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_contentTableView->setDataSource(weak);
    m_contentTableView->setDelegate(weak);
    root->addSubview(m_contentTableView);

    // Must be set before the posted task runs, since showprepareBackupPhotos uses it without a
    // check.
    m_library = services::PhotoLibrary::shared();
    // The library is read after view loading has returned.
    base::RunLoop::main().post([weak] {
        if (auto self = weak.lock())
            self->showprepareBackupPhotos();
    });
}

void MultipleSelectImageController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView) {
        statusView->setHidden(false);
        // viewDidLoad adds its bar and table above earlier views, so the strip has to be raised
        // again.
        view()->bringSubviewToFront(statusView.get());
    }
}

void MultipleSelectImageController::showprepareBackupPhotos()
{
    std::weak_ptr<MultipleSelectImageController> weak = std::static_pointer_cast<MultipleSelectImageController>(shared_from_this());
    // The first callback takes one group per call and a null group as the end of the read; the
    // second takes a failure's description.
    m_library->enumerateGroups(
        [weak](const services::PhotoGroup* group) {
            auto self = weak.lock();
            if (!self)
                return;
            // Sorting and reloading wait for the end because a later group may hold newer photos,
            // which would shift rows already on screen.
            if (!group) {
                self->m_model.sortNewestFirst();
                self->m_contentTableView->reloadData();
                return;
            }
            for (const auto& asset : group->assets)
                self->m_model.listAsset(asset);
        },
        [weak](const std::string& description) {
            // Only a description containing the denied-access text raises the alert; other
            // failures leave the grid as it is, without a message.
            if (!weak.lock() || description.find(services::PhotoLibrary::deniedAccessDescription) == std::string::npos)
                return;
            auto alert = std::make_shared<ui::AlertView>("", deniedAlertMessage, std::weak_ptr<ui::AlertViewDelegate> {},
                std::string("确定"));
            alert->setTag(deniedAlertTag);
            alert->show();
        });
}

void MultipleSelectImageController::zelkAssetSelectAction(const std::shared_ptr<ImageEntity>& entity)
{
    // The entity arrives with isChoose already flipped by the tap, and the model accepts that or
    // turns it back. With totalCount 3 and three pictures chosen, a fourth is refused and only the
    // notice appears.
    if (m_model.toggle(entity, totalCount) == PhotoPickerModel::Toggle::RefusedAtLimit) {
        const auto& windows = ui::Application::shared().windows();
        if (!windows.empty())
            ui::Notice::showText(windows.back(), PhotoPickerModel::limitText(totalCount));
    }
    // Reloads after a refusal too: the tick has to go back, and every visible cell needs the
    // current count of chosen pictures.
    m_contentTableView->reloadData();
}

int MultipleSelectImageController::tableView_numberOfRowsInSection(ui::TableView&, int)
{
    return int(m_model.rowCount());
}

std::shared_ptr<ui::TableViewCell> MultipleSelectImageController::tableView_cellForRowAtIndexPath(ui::TableView& tableView,
    const ui::IndexPath& indexPath)
{
    // An empty queue, or a cell of another class, gives null here, and a new cell is made at the
    // table's width.
    auto cell = std::dynamic_pointer_cast<ZelkAssetCell>(tableView.dequeueReusableCell(ZelkAssetCell::reuseIdentifier));
    if (!cell)
        cell = ZelkAssetCell::initWithStyle_reuseIdentifier(tableView.bounds().width());
    cell->delegate = std::static_pointer_cast<MultipleSelectImageController>(shared_from_this());
    for (size_t slot = 0; slot < ZelkAssetCell::slotCount; ++slot) {
        // Slots past the last photo are set to null, which also clears what a reused cell held for
        // its former row.
        cell->slots[slot].entity = m_model.entityAt(size_t(indexPath.row), slot);
        requestThumbnail(cell->slots[slot].entity, tableView.bounds().width());
    }
    // The count and the limit let the row refuse a tap by itself; they are copies, so they hold
    // only until the next reload.
    cell->selectImageCount = int64_t(m_model.selectArray.size());
    cell->mostCount = totalCount;
    cell->resetContentAction();
    return cell;
}

void MultipleSelectImageController::requestThumbnail(const std::shared_ptr<ImageEntity>& entity, double gridWidth)
{
    // The insert stands last so that an entity is marked as asked only when a request really
    // follows. Reloads call this again for the same rows, and the set stops a second request while
    // the first is pending. Its raw pointers serve as identities only; the listed entities stay
    // alive in the model's showArray.
    if (!entity || entity->thumImage || !entity->url || !m_thumbnailsAsked.insert(entity.get()).second)
        return;
    // Points become pixels: a 100-point tile on a screen of scale 2 asks for 200.
    const int side = int(std::lround(ZelkAssetCell::slotSide(gridWidth) * ui::Screen::main().scale()));
    std::weak_ptr<MultipleSelectImageController> weak = std::static_pointer_cast<MultipleSelectImageController>(shared_from_this());
    std::weak_ptr<ImageEntity> weakEntity = entity;
    entity->url->requestThumbnail(side, [weak, weakEntity](std::shared_ptr<ui::Image> thumbnail) {
        auto self = weak.lock();
        auto entity = weakEntity.lock();
        // A null thumbnail leaves the tile without one, and it is not asked for again, as the
        // entity stays in the set.
        if (!self || !entity || !thumbnail)
            return;
        entity->thumImage = std::move(thumbnail);
        // The thumbnails that arrive in one turn of the loop show with one reload.
        if (self->m_contentTableView)
            self->m_contentTableView->reloadDataSoon();
    });
}

double MultipleSelectImageController::tableView_heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&)
{
    // Uses the same width as the cells and thumbnail sizes, so the three agree.
    return ZelkAssetCell::rowHeight(tableView.bounds().width());
}

void MultipleSelectImageController::okAction()
{
    // The list is handed over before closing, even when empty; with the delegate gone, the picker
    // just closes.
    if (auto receiver = delegate.lock())
        receiver->multipleSelectAction(m_model.selectArray);
    dismissViewControllerAnimated(true);
}

void MultipleSelectImageController::cancelButtonClicked()
{
    dismissViewControllerAnimated(true);
}
