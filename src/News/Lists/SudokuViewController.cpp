/*
 * Loads a channel's sub-categories and draws them as one tall table row holding the whole icon
 * grid. Stored channels are shown first, then a request is sent, and its reply replaces itemArray
 * when it yields items. Both reply handlers go through endWaits, which takes down the progress
 * views and resets the loading state. The table callbacks and the icon buttons work from
 * itemArray, so each change to it must be followed by a table reload. Pull-to-refresh and the
 * retry button lead back to the same request.
 */
#include "News/Lists/SudokuViewController.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/MTRequest.h"
#include "Model/Util/ImageExtend.h"
#include "News/Lists/ItemlistViewController.h"
#include "Views/PercentActivityView.h"
#include "Views/RivoRefreshTableHeaderView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/base/Json.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"

#include <nlohmann/json.hpp>

namespace {

// Each step is the icon's size plus the 0.5 line, 126 + 0.5 down and 106 + 0.5 across, so the
// lines fall between icons and not over them.
constexpr double kRowStep = 126.5;
constexpr double kColumnStep = 106.5;
const ui::Color kLineColor = ui::Color::fromRGB255(201, 201, 201);

double screenWidth() { return ui::Screen::main().bounds().width(); }

}

SudokuItemView::SudokuItemView(ui::Rect frame)
    : ui::View(frame)
{
    const double width = frame.width();
    // Centres the 40-wide picture: in an icon 106 wide it starts at 33.
    itemImageView = std::make_shared<ui::ImageView>(ui::Rect { (width - 40) / 2, 32, 40, 40 });
    addSubview(itemImageView);
    itemNamelabel = std::make_shared<ui::Label>(ui::Rect { 0, 79, width, 15 });
    itemNamelabel->setBackgroundColor(ui::Color::clearColor());
    itemNamelabel->setFont(ui::Font::systemFont(13));
    itemNamelabel->setTextAlignment(ui::TextAlignment::Center);
    itemNamelabel->setTextColor(ui::Color::fromRGB255(81, 81, 81));
    addSubview(itemNamelabel);
    // The button is added last so that it lies over the picture and the name and takes the touch
    // anywhere on the icon. Its highlighted image is a faint black tint that leaves both visible.
    itemButton = std::make_shared<ui::Button>(bounds());
    itemButton->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromRGB255(0, 0, 0, 0.1), frame.size), ui::ControlStateHighlighted);
    addSubview(itemButton);
}

double SudokuViewController::gridHeight(size_t items)
{
    if (items == 0)
        return 0;
    // Adding 2 before the division rounds up to whole rows: 4 icons make 2 rows and a height of 2
    // * 126 + 10 = 262. The second row's lower line ends at 253, inside that height.
    return double((items + 2) / 3) * SudokuItemView::kHeight + 10;
}

ui::Rect SudokuViewController::itemFrame(size_t index)
{
    // Icons fill from left to right, then downwards: index 4 is column 1 of row 1, at (106.5,
    // 126.5).
    return { double(index % 3) * kColumnStep, double(index / 3) * kRowStep, SudokuItemView::kWidth, SudokuItemView::kHeight };
}

// For 4 icons this gives six lines: the top one, those right of icons 0 and 1, the one under icon
// 2 at y 126, the one right of icon 3, and the closing one at y 252.5.
std::vector<ui::Rect> SudokuViewController::lineFrames(size_t items, double width)
{
    std::vector<ui::Rect> lines { { 0, 0, width, kLineWidth } };
    for (size_t i = 0; i < items; ++i) {
        const ui::Rect item = itemFrame(i);
        if (i % 3 < 2)
            lines.push_back({ item.origin.x + SudokuItemView::kWidth, item.origin.y, kLineWidth, SudokuItemView::kHeight });
        else
            lines.push_back({ 0, item.origin.y + SudokuItemView::kHeight, width, kLineWidth });
    }
    // A full last row already got its line in the loop. The test also keeps `items - 1` from
    // wrapping round when there are no icons, as 0 % 3 is 0.
    if (items % 3 != 0)
        lines.push_back({ 0, itemFrame(items - 1).origin.y + SudokuItemView::kHeight, width, kLineWidth });
    return lines;
}

std::vector<std::shared_ptr<NewsCatogoryEntity>> SudokuViewController::parseReply(const std::string& body)
{
    std::vector<std::shared_ptr<NewsCatogoryEntity>> items;
    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // it takes the same way out as a reply without a list. The pointers below point into `reply`,
    // which must outlive them.
    auto reply = nlohmann::json::parse(body, nullptr, false);
    const nlohmann::json* variable = reply.is_object() ? base::Json::object(reply, "variable") : nullptr;
    const nlohmann::json* list = variable ? base::Json::member(*variable, "class_news") : nullptr;
    if (!list || !list->is_array())
        return items;
    const std::string imageBase = base::Json::textOr(*variable, "imgurl");
    // Entries that are not objects are skipped one by one, so a bad entry does not cost the rest
    // of the list.
    for (const auto& entry : *list)
        if (entry.is_object())
            items.push_back(NewsCatogoryEntity::fromJson(entry, imageBase, 1));
    return items;
}

void SudokuViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    // The title views are needed from here on: the next line writes to titleLabel, and the table's
    // frame is measured from naviTitleView.
    showCommonNaiviTitleAction();
    titleLabel->setText(categoryEntity ? categoryEntity->typeName : std::string());
    itemArray.clear();
    const auto screen = ui::Screen::main().bounds();
    contentTableView = std::make_shared<ui::TableView>(ui::Rect { 0, naviTitleView->frame().maxY() - 1, screen.width(), screen.height() - 64 });
    contentTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto self = std::static_pointer_cast<SudokuViewController>(shared_from_this());
    contentTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    contentTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(contentTableView);
    const double tableHeight = contentTableView->frame().height();
    // The header is as tall as the table and sits directly above its content, at a negative y, so
    // it comes into view only when the list is pulled down.
    refreshHeaderView = std::make_shared<RivoRefreshTableHeaderView>(ui::Rect { 0, -tableHeight, screen.width(), tableHeight });
    refreshHeaderView->setBackgroundColor(view()->backgroundColor());
    refreshHeaderView->setDelegate(std::static_pointer_cast<RivoRefreshTableHeaderDelegate>(self));
    contentTableView->addSubview(refreshHeaderView);
    refreshHeaderView->refreshLastUpdatedDate();
    // The table starts 1 pt above the bar's lower edge and was added later, so the bar is raised
    // to stay on top of the overlap.
    view()->bringSubviewToFront(naviTitleView.get());
    // Comes last because loading reloads the table and places its progress views by the title bar.
    startLoadDataWithRollingWait();
}

void SudokuViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView)
        statusView->setHidden(false);
}

// The local read decides which wait is shown: with stored icons on screen a thin strip under the
// title bar is enough, while an empty screen gets the rolling view. The request goes out in both
// cases.
void SudokuViewController::startLoadDataWithRollingWait()
{
    getDataFromLocal();
    if (!itemArray.empty()) {
        if (!percentActiveView)
            percentActiveView = std::make_shared<PercentActivityView>(ui::Rect { 0, naviTitleView->frame().maxY(), screenWidth(), 2.5 });
        percentActiveView->setFinished(false);
        percentActiveView->showForView(view());
    } else {
        showRollingWait();
    }
    getDataAction();
}

void SudokuViewController::getDataFromLocal()
{
    // Appends without clearing, so the array must be empty beforehand, as viewDidLoad leaves it; a
    // second call would show the stored channels twice.
    for (auto& channel : DataBaseOperations::shareInst().getNewsCatogoryAction(1))
        itemArray.push_back(std::move(channel));
    contentTableView->reloadData();
}

void SudokuViewController::getDataAction()
{
    if (reloading) {
        doneLoadingTableViewData();
        if (percentActiveView)
            percentActiveView->setFinished(true);
        return;
    }
    // Stays set until doneLoadingTableViewData lowers it; the refresh header reads it too, to
    // learn whether a load is running.
    reloading = true;
    // A retry starts with the old failure view still on the table, so it is taken away before the
    // new request.
    if (waitviewrequestfail)
        waitviewrequestfail->removeFromSuperview();
    dataRequest = std::make_shared<MTRequest>();
    // The handlers are set before sending and get the controller as a parameter, so the lambdas
    // capture nothing.
    dataRequest->setReplyHandlers(
        std::static_pointer_cast<SudokuViewController>(shared_from_this()),
        [](SudokuViewController& grid, const std::string& data) { grid.finishLoad_withData(data); },
        [](SudokuViewController& grid, int) { grid.errorLoad_withError(); });
    dataRequest->method = "POST";
    dataRequest->replyLimit = ApiConfig::maxChannelReplyBytes;
    dataRequest->URL = ApiConfig::operation("news.php", "class").str();
    dataRequest->setParam_forKey(categoryEntity ? categoryEntity->cid : std::string(), "cid");
    dataRequest->sendAsynchRequest();
}

void SudokuViewController::doneLoadingTableViewData()
{
    reloading = false;
    if (refreshHeaderView)
        refreshHeaderView->rivoRefreshScrollViewDataSourceDidFinishedLoading(*contentTableView);
}

// Runs first in both reply handlers and copes with whichever wait was shown, or none, since a
// pull-to-refresh starts without either view. The views are only detached, not destroyed, so the
// next load can use them again.
void SudokuViewController::endWaits()
{
    if (percentActiveView) {
        percentActiveView->setFinished(true);
        percentActiveView->removeFromSuperview();
    }
    if (waitview && waitview->superview()) {
        waitview->stopRoll();
        waitview->removeFromSuperview();
    }
    doneLoadingTableViewData();
}

void SudokuViewController::finishLoad_withData(const std::string& data)
{
    endWaits();
    auto items = parseReply(data);
    // An unreadable reply and an empty list both end here and leave the icons already on screen
    // untouched.
    if (items.empty())
        return;
    itemArray = std::move(items);
    contentTableView->reloadData();
}

void SudokuViewController::errorLoad_withError()
{
    endWaits();
    // With icons on screen a failure shows only a two-second notice that lets touches through. The
    // failure view with its retry button is kept for an empty grid.
    if (!itemArray.empty()) {
        if (auto window = ui::Application::shared().keyWindow()) {
            auto notice = ui::Notice::showText(window, "数据获取失败", 2.0);
            if (notice)
                notice->setUserInteractionEnabled(false);
        }
        return;
    }
    if (!waitviewrequestfail) {
        waitviewrequestfail = std::make_shared<WaitSingleError>(ui::Rect { 0, 50, screenWidth(), contentTableView->frame().height() - 100 });
        waitviewrequestfail->setBackgroundColor(ui::Color::clearColor());
        waitviewrequestfail->errLabel()->setText("数据获取失败，点击重试");
        // The controller owns this view and the view its button, so a strong pointer in the action
        // would form a cycle and keep all of them alive.
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        waitviewrequestfail->btn()->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
            if (auto grid = std::static_pointer_cast<SudokuViewController>(weak.lock()))
                grid->failButtonClicked();
        });
    }
    contentTableView->addSubview(waitviewrequestfail);
}

// Goes straight to the request without reading the store again; the failure view appears only when
// itemArray is empty, so the rolling wait is the right one.
void SudokuViewController::failButtonClicked()
{
    showRollingWait();
    getDataAction();
}

void SudokuViewController::showRollingWait()
{
    if (!waitview) {
        // Centred by height: a view 480 high puts the 94-high wait at y 193.
        waitview = std::make_shared<WaitView>(ui::Rect { 0, (view()->frame().height() - 94) / 2, 320, 94 });
        waitview->setBackgroundColor(ui::Color::clearColor());
        waitview->setUserInteractionEnabled(false);
    }
    view()->addSubview(waitview);
    waitview->startRoll();
}

std::shared_ptr<ui::TableViewCell> SudokuViewController::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&)
{
    auto cell = tableView.dequeueReusableCell("ForumCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ForumCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::clearColor());
    }
    auto& content = cell->contentView();
    // A reused cell still carries the icons and lines of its last filling, and the new ones would
    // pile up over them. Each removal shortens the list, so the loop ends when it is empty.
    while (!content->subviews().empty())
        content->subviews().back()->removeFromSuperview();
    const double width = screenWidth();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    for (size_t i = 0; i < itemArray.size(); ++i) {
        auto item = std::make_shared<SudokuItemView>(itemFrame(i));
        ui::WebImage::setImageWithURL(item->itemImageView, itemArray[i]->icon);
        item->itemNamelabel->setText(itemArray[i]->typeName);
        item->itemButton->setTag(kItemTagBase + int(i));
        // The index is captured by value, so each button keeps its own number after the loop ends;
        // the weak pointer makes a late tap harmless once the controller is gone.
        item->itemButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, i] {
            if (auto grid = std::static_pointer_cast<SudokuViewController>(weak.lock()))
                grid->itemButtonClicked(i);
        });
        content->addSubview(item);
    }
    for (const auto& frame : lineFrames(itemArray.size(), width)) {
        auto line = std::make_shared<ui::View>(frame);
        line->setBackgroundColor(kLineColor);
        content->addSubview(line);
    }
    return cell;
}

void SudokuViewController::itemButtonClicked(size_t index)
{
    auto navigation = navigationController();
    // The index is checked again because the array may have been replaced since the button was
    // made.
    if (index >= itemArray.size() || !navigation)
        return;
    auto list = std::make_shared<ItemlistViewController>();
    // The new screen gets its channel and its mode before the push, so both are in place when its
    // view loads.
    list->categoryEntity = itemArray[index];
    list->showOneView = true;
    navigation->pushViewController(list, true);
}

void SudokuViewController::backButtonClicked()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SudokuViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // The table gets its delegate before the header is created in viewDidLoad, so a scroll
    // callback may arrive while there is no header.
    if (refreshHeaderView)
        refreshHeaderView->rivoRefreshScrollViewDidScroll(scrollView);
}

void SudokuViewController::scrollViewDidEndDragging_willDecelerate(ui::ScrollView& scrollView, bool)
{
    if (refreshHeaderView)
        refreshHeaderView->rivoRefreshScrollViewDidEndDragging(scrollView);
}

// A pull reaches this through the header and asks for the list without a wait view, as the header
// shows the progress itself. The reply handlers close it again through endWaits.
void SudokuViewController::rivoRefreshTableHeaderDidTriggerRefresh(int)
{
    getDataAction();
}

std::optional<base::Date> SudokuViewController::rivoRefreshTableHeaderDataSourceLastUpdated(ui::View&)
{
    return base::Date::now();
}
