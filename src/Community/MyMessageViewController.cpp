/*
 * Shows the reader's stored messages in a table and keeps the table, the store and the fetch in
 * step. Each appearance draws the stored rows through showRows and then calls getdata, whose
 * successful reply runs showRows again. Row count, heights and cells all come from messageArray,
 * so code that changes the array also updates the table and the empty view in the same call. The
 * swipe helper and the closing notification are observed from appearance to disappearance.
 */
#include "Community/MyMessageViewController.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpMessage.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "Model/Util/TextBounds.h"
#include "News/Lists/HomeCell.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/MLNavigationController.h"
#include "Views/ExpectionHandleView.h"
#include "Views/HorizonLine.h"
#include "Views/SwipeDeleteController.h"
#include "platform/base/Device.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kTableWidth = 320;
// Row heights are measured at this width, but a cell measures its text at its title view's own
// width; rows fit their content as long as the two agree.
constexpr double kTextWidth = 294;

// With nobody logged in the id is 0, and the store is then filtered and cleared for that id.
int32_t readerId()
{
    auto user = AccountService::shared().loggedInUser();
    return user ? user->uid : 0;
}

// Row heights and cell layout both measure here, so they use the same font.
double textHeight(const std::string& text, double width)
{
    return SystemUtils::heightForString_withFont_withWidth(text, ui::Font::boldSystemFont(17), width);
}

// A row shows its message's title whole, up to the bound.
std::string shownTitle(const MyMessageUnit& message)
{
    // Both the row height and the cell take their text from here, so a message beyond the bound is
    // measured by the same text that is drawn.
    return TextBounds::shown(message.content, TextBounds::kMessageCharacters);
}

}

// The 10 pads the text and the 36 holds the date and the line. For a text 42 high the row is 88:
// the cell's title takes 52, the date label runs from 61 to 81 and the line lies at 87.5.
double MyMessageViewController::rowHeight(const MyMessageUnit& message)
{
    return textHeight(shownTitle(message), kTextWidth) + 10 + 36;
}

void MyMessageViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    showCommonNaiviTitleAction();
    titleLabel->setText("我的消息");
    rightItemButton->setHidden(false);
    rightItemButton->setImage(ui::Image::named("collect_delete"));
    const auto screen = ui::Screen::main().bounds();
    const double top = naviTitleView->frame().maxY();
    tableview = std::make_shared<ui::TableView>(ui::Rect { 0, top, kTableWidth, screen.height() - 64 });
    tableview->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableview->setBackgroundColor(ui::Color::clearColor());
    auto self = std::static_pointer_cast<MyMessageViewController>(shared_from_this());
    tableview->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableview->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // The screen owns the swipe helper, so the helper's callbacks hold the screen weakly; a strong
    // pointer would make a cycle and neither would be freed.
    std::weak_ptr<MyMessageViewController> weak = self;
    swipe = SwipeDeleteController::make(
        tableview, kRestingButtonHeight,
        [weak](const ui::IndexPath& row) {
            auto inbox = weak.lock();
            return inbox && inbox->tableview ? inbox->tableView_heightForRowAtIndexPath(*inbox->tableview, row) : kRestingButtonHeight;
        },
        [weak](const ui::IndexPath& row) {
            if (auto inbox = weak.lock())
                inbox->deleteRow(row);
        });
    view()->addSubview(tableview);

    // Added after the table, so it covers the table while it is visible; showRows, deleteRow and
    // clearAll decide whether it is.
    exview = ExpectionHandleView::instanseFromNib();
    exview->setFrame({ 0, top, screen.width(), screen.height() - 64 });
    exview->setBackgroundColor(ui::Color::whiteColor());
    exview->errLabel()->setText("暂无推送消息");
    exview->errImg()->setImage(ui::Image::named("小人暂无"));
    view()->addSubview(exview);
}

void MyMessageViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView) {
        statusView->setHidden(false);
        view()->bringSubviewToFront(statusView.get());
    }
    swipe->observe(navigationController().get());
    std::weak_ptr<MyMessageViewController> weak = std::static_pointer_cast<MyMessageViewController>(shared_from_this());
    // Registered on each appearance and removed in viewWillDisappear under the same observer and
    // name, so the screen listens only while it is up.
    base::NotificationCenter::defaultCenter().addObserver(shared_from_this(), MLNavigationController::kViewWillBeClosedNotification,
        nullptr, [weak](const base::Notification&) {
            if (auto inbox = weak.lock())
                inbox->viewWillClose();
        });
    showRows();
    getdata();
}

void MyMessageViewController::viewWillDisappear(bool animated)
{
    swipe->stopObserving(navigationController().get());
    base::NotificationCenter::defaultCenter().removeObserver(this, MLNavigationController::kViewWillBeClosedNotification);
    ParentController::viewWillDisappear(animated);
}

void MyMessageViewController::showRows()
{
    // The array is replaced whole, so an index path taken earlier may point past its end; the
    // methods that use one check its range first.
    messageArray = MyMessageUnit::filterUserMsg(readerId());
    exview->setHidden(!messageArray.empty());
    tableview->reloadData();
}

void MyMessageViewController::getdata()
{
    if (m_fetching)
        return;
    if (!httpmsg) {
        httpmsg = std::make_shared<HttpMessage>();
        // The request is made once and used again for later fetches. Both handlers clear
        // m_fetching: if a failure left it set, getdata would return early for the rest of the
        // screen's life.
        httpmsg->setReplyHandlers(
            std::static_pointer_cast<MyMessageViewController>(shared_from_this()),
            [](MyMessageViewController& inbox, HttpBase&) {
                inbox.m_fetching = false;
                inbox.getdataDidFinished();
            },
            [](MyMessageViewController& inbox, HttpBase&) { inbox.m_fetching = false; });
    }
    // Later entries win: a key from moreInfo replaces the same key of the device info, and the
    // values set below replace both.
    auto params = SystemUtils::deviceInfo();
    for (auto& [key, value] : RequestParams::moreInfo())
        params[key] = value;
    auto& defaults = base::UserDefaults::standard();
    // "mid" and "tp" are optional: a stored id of 0 or an empty stored date leaves the parameter
    // out.
    if (const int64_t mid = defaults.integer(HttpMessage::kMidKey); mid != 0)
        params["mid"] = base::Text::format("%d", int(mid));
    if (auto since = defaults.string("KREQUESTMSG_DATE"); !since.empty())
        params["tp"] = since;
    params["type"] = "notice";
    httpmsg->url = ApiConfig::operation("news.php", "push").str();
    // Set before the start, so that a reply handled within the call can still clear it; set
    // afterwards, it would stay true and block later fetches.
    m_fetching = true;
    httpmsg->startAFAsynHttpFormData(params);
}

// Nothing of the reply is handed over here. The rows are read from the store, so new messages must
// have been stored before this runs.
void MyMessageViewController::getdataDidFinished()
{
    showRows();
}

std::shared_ptr<ui::TableViewCell> MyMessageViewController::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<HomeCell>(tableView.dequeueReusableCell("CellOne"));
    if (!cell) {
        cell = std::make_shared<HomeCell>("CellOne");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // A row out of range still gets a cell, since the table needs one to show.
    if (indexPath.row < 0 || indexPath.row >= int(messageArray.size()))
        return cell;
    const auto& message = *messageArray[size_t(indexPath.row)];
    // Called before the title's frame is read, so that any change it makes to that frame counts in
    // the measuring below.
    if (message.collectUrl.empty())
        cell->longScale();
    auto title = cell->titleView->frame();
    const std::string shown = shownTitle(message);
    const double height = textHeight(shown, title.width()) + 10;
    cell->titleView->setNumberOfLines(0);
    cell->titleView->setBackgroundColor(ui::Color::clearColor());
    cell->titleView->setText(shown);
    cell->titleView->setFrame({ title.minX(), 5, title.width(), height });
    // The date, with its clock, in the band between the text and the line; no tag or counts.
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { cell->tagImgView, cell->tagLabel, cell->cmtImgView,
             cell->cmtLabel, cell->goodImgView, cell->goodLabel })
        view->setHidden(true);
    // Cells are reused, so what is shown or hidden is set each time and not left to the cell's
    // earlier state.
    cell->dateImg->setHidden(false);
    cell->dateLabel->setHidden(false);
    cell->dateImg->setFrame({ title.minX(), height + 14, 10, 10 });
    cell->dateLabel->setFrame({ title.minX() + 13, height + 9, 120, 20 });
    // A message without a time gets an empty text, which also wipes the date left by the row that
    // used the cell before.
    cell->dateLabel->setText(message.time ? SystemUtils::chineseStyleStringByTime(*message.time) : std::string());
    cell->sethasReaded(message.isRead);
    auto line = cell->line->frame();
    // Half a point above the row's end, as the row is this height plus 36.
    cell->line->setFrame({ line.minX(), height + 35.5, line.width(), line.height() });
    return cell;
}

double MyMessageViewController::tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= int(messageArray.size()))
        return 0;
    return rowHeight(*messageArray[size_t(indexPath.row)]);
}

void MyMessageViewController::tableView_didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= int(messageArray.size()))
        return;
    // A copy of the shared pointer keeps the message alive even if showRows replaces the array
    // while it is being opened.
    auto message = messageArray[size_t(indexPath.row)];
    // Marked both in memory and in the store. The row is not redrawn here; its read look comes
    // with showRows on the next appearance.
    message->isRead = true;
    MyMessageUnit::setReadStatus(*message);
    stretchWork(message);
}

// Only opens the message; the tap handler has set the read mark before calling. Without a message,
// a navigation controller or a router nothing happens.
void MyMessageViewController::stretchWork(const std::shared_ptr<MyMessageUnit>& message)
{
    auto navigation = navigationController();
    auto router = AppRouter::current();
    if (!message || !navigation || !router)
        return;
    router->openInboxMessage(*navigation, *message, weak_from_this());
}

void MyMessageViewController::deleteRow(const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= int(messageArray.size()))
        return;
    // Copied out first, because erase drops the array's hold on the message and deleteMsg still
    // needs it.
    auto message = messageArray[size_t(indexPath.row)];
    messageArray.erase(messageArray.begin() + indexPath.row);
    MyMessageUnit::deleteMsg(*message);
    // The array entry is already gone, so counts and heights asked for during the deletion match
    // the rows that remain.
    tableview->deleteRowsAtIndexPaths({ indexPath }, ui::TableViewRowAnimation::Automatic);
    exview->setHidden(!messageArray.empty());
}

void MyMessageViewController::navRightAction()
{
    // From system version 8 the screen presents an alert controller; before, an alert view.
    if (base::Text::doubleValue(base::Device::systemVersion()) >= 8.0) {
        auto alert = std::make_shared<ui::AlertController>(kClearTitle);
        // The action holds the screen weakly, so an alert left open does not keep it alive.
        std::weak_ptr<MyMessageViewController> weak = std::static_pointer_cast<MyMessageViewController>(shared_from_this());
        alert->addAction({ "取消", ui::AlertActionStyle::Cancel });
        alert->addAction({ "确定", ui::AlertActionStyle::Default, [weak] {
                              if (auto inbox = weak.lock())
                                  inbox->clearAll();
                          } });
        presentViewController(alert, true);
        return;
    }
    auto alert = std::make_shared<ui::AlertView>(kClearTitle, "",
        std::static_pointer_cast<ui::AlertViewDelegate>(std::static_pointer_cast<MyMessageViewController>(shared_from_this())),
        std::string("取消"), std::vector<std::string> { "确定" });
    alert->show();
}

// Serves the older alert view: "取消" is button 0 and changes nothing, "确定" is button 1.
void MyMessageViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int index)
{
    if (index == 1)
        clearAll();
}

// Array and store are emptied before the reload, and the empty view is shown without a test
// because no row can be left.
void MyMessageViewController::clearAll()
{
    messageArray.clear();
    MyMessageUnit::clearUserMsg(readerId());
    tableview->reloadData();
    exview->setHidden(false);
}

// Only pops the screen; marking messages read is left to viewWillClose.
void MyMessageViewController::backButtonClicked()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void MyMessageViewController::viewWillClose()
{
    // What the app's "clear unread" does: every message of the reader is read.
    MyMessageUnit::setMessageReadStatusAction();
}
