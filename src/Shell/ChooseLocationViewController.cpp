/*
 * Drives the picker from loading to choice. viewDidLoad makes the model and the tables, then
 * localLoad queues the cache read and sends the request; cachedRead, received and failed later run
 * on the main loop, change the model first and then bring the views in line with it. A tap goes to
 * the model too, and its answer decides whether to redraw, load a city's counties or hand the
 * choice back. loadNumber ties queued work to the load that began it, so lists of a superseded
 * load are not installed.
 */
#include "Shell/ChooseLocationViewController.h"

#include "Model/Entity/AreaInfoEntity.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/MTRequest.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AppState.h"
#include "Shell/ChooseAreaLeftTableViewCell.h"
#include "Shell/ChooseAreaRightTableViewCell.h"
#include "Shell/Gps.h"
#include "Shell/LeftDrawerViewController.h"
#include "Views/CommonActivityView.h"
#include "Views/ExpectionHandleView.h"
#include "Views/PercentActivityView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kBarBottom = 64;
constexpr double kLeftWidth = 140;
constexpr double kWaitHeight = 94;
const ui::Color kGrey = ui::Color::fromRGB255(180, 180, 180);

// A table starts hidden; showBothTables or a reply with cities reveals it, so no empty list is
// seen before the first data.
std::shared_ptr<ui::TableView> areaTable(ui::Rect frame, ui::Color background)
{
    auto table = std::make_shared<ui::TableView>(frame);
    table->setBackgroundColor(background);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setTableHeaderView(std::make_shared<ui::View>());
    table->setTableFooterView(std::make_shared<ui::View>());
    table->setHidden(true);
    return table;
}

}

std::shared_ptr<ChooseLocationViewController> ChooseLocationViewController::self()
{
    // shared_from_this gives a pointer to a base type, hence the cast. It needs a shared_ptr that
    // already owns the picker, so this cannot be called from a constructor.
    return std::static_pointer_cast<ChooseLocationViewController>(shared_from_this());
}

void ChooseLocationViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    showCommonNaiviTitleAction();

    std::string city;
    std::string county;
    // Profile mode starts from the logged-in user's area, with a default city when theirs is
    // empty. If the user object is missing both names stay empty; if nobody is logged in, the
    // app's own area is used, as in home mode.
    if (choosePersonArea && AccountService::shared().isLoggedIn()) {
        if (auto user = AccountService::shared().loggedInUser()) {
            city = user->city_name.empty() ? "济南市" : user->city_name;
            county = user->county_name;
        }
    } else {
        city = AppState::shared().city;
        county = AppState::shared().county;
    }
    // The model must exist before the tables get their data source and before localLoad, which
    // reads the parent, the level and the city from it.
    model.emplace(choosePersonArea, std::move(city), std::move(county));

    const auto screen = ui::Screen::main().bounds();
    leftTable = areaTable(ui::Rect(0, kBarBottom, kLeftWidth, screen.height() - kBarBottom), ui::Color::fromRGB255(239, 239, 244));
    rightTable = areaTable(ui::Rect(kLeftWidth, kBarBottom, screen.width() - kLeftWidth, screen.height() - kBarBottom), ui::Color::whiteColor());
    for (const auto& table : { leftTable, rightTable }) {
        table->setDataSource(self());
        table->setDelegate(self());
        view()->addSubview(table);
    }
    localLoad();
}

void ChooseLocationViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView)
        statusView->setHidden(false);
    titleLabel->setText("选择地区");
    if (!choosePersonArea) {
        rightItemButton->setTitle("完成");
        rightItemButton->setTitleColor(ui::Color::fromRGB255(212, 44, 44));
        rightItemButton->setHidden(false);
    }
}

// --- Loading ---

void ChooseLocationViewController::showBothTables()
{
    leftTable->setHidden(false);
    rightTable->setHidden(false);
    leftTable->reloadData();
    rightTable->reloadData();
    // showLeftIndex is -1 until a city is marked; the check keeps that value from reaching the
    // table as a row.
    if (!model->findArea && model->showLeftIndex >= 0)
        leftTable->scrollToRowAtIndexPath({ 0, static_cast<int>(model->showLeftIndex) }, ui::TableViewScrollPosition::Top, false);
}

void ChooseLocationViewController::throughQueue(uint64_t load, std::function<Heard()> job)
{
    auto loop = base::RunLoop::mainShared();
    auto expected = std::make_shared<base::ExpectedPost>(loop->expectPost());
    std::weak_ptr<ChooseLocationViewController> weak = self();
    // Only a weak reference travels with the job, and it is locked on the main loop alone, so
    // queued work neither keeps a closed picker alive nor touches it from the background thread.
    base::ProcessContext::current().service<base::BackgroundQueue>().post([loop, expected, weak, load, job = std::move(job)] {
        // The capture calls job() here, on the background queue, before anything is posted; the
        // main loop gets only the finished result. The load is compared at delivery, so an
        // outdated job still runs, and a reply it stores still reaches the cache, but its result
        // is dropped.
        loop->post([weak, load, heard = job()] {
            auto picker = weak.lock();
            if (picker && load == picker->loadNumber)
                heard(*picker);
        });
        // The post announced above is given up only once the real one is in, so there is no gap
        // between the two.
        expected->release();
    });
}

void ChooseLocationViewController::localLoad()
{
    // If the cities load as number 1 and a tap starts number 2, results still queued under 1 no
    // longer match and are dropped.
    const uint64_t load = ++loadNumber;
    // Queued before the reply's reading, which waits for a later turn of the main loop, so the
    // cached lists never come over the server's.
    throughQueue(load, [upid = model->upid, level = model->getAreaType, city = model->chooseCity, searching = !model->findArea]() -> Heard {
        // The job works on copies of the model's values taken on the main thread, since the model
        // may change there while this runs.
        auto cached = ChooseAreaModel::readCached(upid, level, city, searching);
        // The lists are moved out when the result is heard, so it can be called just once; that is
        // also why the lambda is mutable.
        return [cached = std::move(cached)](ChooseLocationViewController& picker) mutable { picker.cachedRead(std::move(cached)); };
    });
    sendRequest();
}

void ChooseLocationViewController::cachedRead(ChooseAreaModel::Cached cached)
{
    // With nothing cached the large loading view stands in for the lists until received or failed
    // removes it. Otherwise the cached lists are drawn at once and the thin progress bar shows
    // that the server is still being asked.
    if (!model->installCached(std::move(cached))) {
        showLoadViewAction(true);
        return;
    }
    // At level 1 the cached areas are counties, so the city table, with its scroll position, is
    // left alone.
    if (model->getAreaType == 1)
        rightTable->reloadData();
    else
        showBothTables();
    showPercentViewAction();
}

void ChooseLocationViewController::sendRequest()
{
    dataReuqest = std::make_shared<MTRequest>();
    dataReuqest->method = "POST";
    dataReuqest->URL = ApiConfig::apiUrl("user.php");
    // The value comes before the key: this sends m=area, and the next line sends the parent as
    // pid, which is 17 for the first load.
    dataReuqest->setParam_forKey("area", "m");
    dataReuqest->setParam_forKey(model->upid, "pid");
    if (choosePersonArea)
        dataReuqest->setParam_forKey("1", "under_account");
    // The reply is read for the parent and level it was asked for, though another city may be
    // marked by the time it is heard.
    dataReuqest->setReplyHandlers(self(),
        [load = loadNumber, upid = model->upid, level = model->getAreaType](ChooseLocationViewController& picker, const std::string& body) {
            // Parsing and storing go to the queue under the number the load had when the request
            // was sent, so the result is checked against the right load.
            picker.throughQueue(load, [body, upid, level]() -> Heard {
                auto read = ChooseAreaModel::storeReply(body, upid, level);
                return [read = std::move(read)](ChooseLocationViewController& picker) mutable { picker.received(std::move(read)); };
            });
        },
        [load = loadNumber](ChooseLocationViewController& picker, int) {
            // Heard behind the cached lists still being read, which decide the view it shows.
            picker.throughQueue(load, [] { return Heard(&ChooseLocationViewController::failed); });
        });
    dataReuqest->sendAsynchRequest();
}

void ChooseLocationViewController::received(ChooseAreaModel::ReplyLists reply)
{
    // Either sign of loading may be up, depending on whether the cache had anything, so both are
    // ended before the outcome is looked at.
    showLoadViewAction(false);
    refreshFinishedAction();
    // Read before installReply, because a reply with lists ends the first search. Read afterwards,
    // the flag would suppress the scroll to the marked city.
    const bool scroll = !model->findArea;
    switch (model->installReply(std::move(reply))) {
    case ChooseAreaModel::Reply::Ignored:
        return;
    case ChooseAreaModel::Reply::Empty: {
        // While there are cities to show, an empty reply leaves the screen as it is, for instance
        // after asking for a city's counties. The no-data view is for a picker without any city.
        if (!model->leftArray.empty())
            return;
        if (!noContentView) {
            const auto screen = ui::Screen::main().bounds();
            noContentView = ExpectionHandleView::instanseFromNib();
            noContentView->setFrame(ui::Rect(0, 0, screen.width(), screen.height() - kBarBottom));
            noContentView->setBackgroundColor(ui::Color::whiteColor());
            noContentView->errImg()->setImage(ui::Image::named("小人暂无"));
            noContentView->errLabel()->setText("暂无该地区的数据");
        }
        // The view is kept for reuse, so a second empty reply must not add it again.
        if (noContentView->superview() != view())
            view()->addSubview(noContentView);
        return;
    }
    case ChooseAreaModel::Reply::Counties:
        rightTable->reloadData();
        return;
    case ChooseAreaModel::Reply::Cities:
        // The tables are still hidden when nothing was cached, so they are revealed here as well.
        leftTable->setHidden(false);
        rightTable->setHidden(false);
        leftTable->reloadData();
        rightTable->reloadData();
        if (scroll)
            leftTable->scrollToRowAtIndexPath({ 0, static_cast<int>(model->showLeftIndex) }, ui::TableViewScrollPosition::Top, false);
        return;
    }
}

void ChooseLocationViewController::failed()
{
    showLoadViewAction(false);
    refreshFinishedAction();
    // Without any city there is nothing to use, so a view with a retry button is put up. Otherwise
    // the lists stay and a passing notice is enough.
    if (model->failedWithoutCities()) {
        if (!waitviewrequestfail) {
            const auto screen = ui::Screen::main().bounds();
            waitviewrequestfail = std::make_shared<WaitSingleError>(ui::Rect(0, 0, screen.width(), screen.height() - kBarBottom));
            waitviewrequestfail->setBackgroundColor(ui::Color::clearColor());
            waitviewrequestfail->errLabel()->setText(kFailureText);
            // The picker owns this view and, through it, the button; a strong reference in the
            // handler would form a cycle and keep them all alive.
            waitviewrequestfail->btn()->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self())] {
                if (auto picker = weak.lock())
                    picker->failButtonClicked();
            });
        }
        view()->addSubview(waitviewrequestfail);
        return;
    }
    if (auto window = ui::Application::shared().topWindow()) {
        auto notice = ui::Notice::showText(window, kFailureText, 2.0);
        notice->setUserInteractionEnabled(false);
    }
}

void ChooseLocationViewController::failButtonClicked()
{
    if (waitviewrequestfail) {
        waitviewrequestfail->removeFromSuperview();
        // Dropping the view lets a further failure build a new one. The retry repeats the request
        // for the model's current parent and level under the same load number, without reading the
        // cache again.
        waitviewrequestfail.reset();
    }
    showLoadViewAction(true);
    sendRequest();
}

// --- Feedback views ---

void ChooseLocationViewController::showLoadViewAction(bool show)
{
    if (!show) {
        if (waitview && waitview->isRolling()) {
            waitview->stopRoll();
            waitview->removeFromSuperview();
        }
        // Letting go of the view means the next show creates it afresh, placed for the level then
        // being loaded.
        waitview.reset();
        return;
    }
    if (!waitview) {
        const auto screen = ui::Screen::main().bounds();
        if (model->getAreaType == 0) {
            // Centred below the title bar: on a screen 568 high the top is 64 + (568 - 64 - 94) /
            // 2 = 269, which leaves 205 above and below.
            waitview = std::make_shared<WaitView>(ui::Rect(0, kBarBottom + (screen.height() - kBarBottom - kWaitHeight) / 2, screen.width(), kWaitHeight));
            view()->addSubview(waitview);
        } else {
            const auto table = rightTable->frame();
            // These are the county table's own coordinates, so the bar is not added: a table 504
            // high puts the view at (504 - 94) / 2 = 205.
            waitview = std::make_shared<WaitView>(ui::Rect(0, (table.height() - kWaitHeight) / 2, table.width(), kWaitHeight));
            rightTable->addSubview(waitview);
        }
        waitview->setBackgroundColor(ui::Color::clearColor());
    }
    // Showing it again while it already rolls changes nothing.
    if (!waitview->isRolling())
        waitview->startRoll();
}

void ChooseLocationViewController::showPercentViewAction()
{
    PercentActivityView::show(percentActiveView, ui::Rect(0, kBarBottom, ui::Screen::main().bounds().width(), 3), view());
}

void ChooseLocationViewController::refreshFinishedAction()
{
    PercentActivityView::finish(percentActiveView);
}

// --- Choosing ---

void ChooseLocationViewController::giveBack()
{
    // The opener is held weakly and may be gone; the picker closes all the same.
    if (auto opener = delegate.lock())
        opener->chooseInfoBack_county(model->chooseCity, model->chooseCounty);
    goback();
}

void ChooseLocationViewController::rightbuttonClicked()
{
    // In profile mode the choice goes back through giveBack on a tap, so the button must not
    // overwrite the app's area.
    if (!choosePersonArea)
        commitAction();
}

void ChooseLocationViewController::commitAction()
{
    auto& state = AppState::shared();
    state.city = model->chooseCity;
    state.county = model->chooseCounty;
    state.setReloadCategory(true);
    auto& defaults = base::UserDefaults::standard();
    // Areas from replies are bounded; a name from elsewhere beyond the bound is not stored.
    if (base::Text::length(model->chooseCity) <= ChooseAreaModel::kMaxAreaNameLength)
        defaults.set(LeftDrawerViewController::kSelectedCityKey, LeftDrawerViewController::shortCityName(model->chooseCity));
    // An empty county means none is chosen. The key is removed so that the county of an earlier
    // city does not stay beside the new one.
    if (model->chooseCounty.empty())
        defaults.remove(Gps::kCurrentSubLocationKey);
    else
        defaults.set(Gps::kCurrentSubLocationKey, model->chooseCounty);
    // Marks the area as chosen by hand; Gps asks ShellSettings about this before it would replace
    // the stored county with the located one.
    defaults.set(kLocationCityChooseKey, true);
    (void)defaults.synchronize();
    goback();
}

void ChooseLocationViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<size_t>(indexPath.row);
    if (&tableView == leftTable.get()) {
        switch (model->tapCity(row)) {
        case ChooseAreaModel::Tap::Nothing:
        case ChooseAreaModel::Tap::Chosen:
            return;
        case ChooseAreaModel::Tap::Return:
            leftTable->reloadData();
            giveBack();
            return;
        case ChooseAreaModel::Tap::ShowCounties:
            leftTable->reloadData();
            rightTable->reloadData();
            return;
        case ChooseAreaModel::Tap::LoadCounties:
            // tapCity has already made the tapped city the parent, which localLoad reads.
            // Redrawing first moves the mark and clears the former city's counties, since the new
            // city has none until its lists arrive.
            leftTable->reloadData();
            rightTable->reloadData();
            localLoad();
            return;
        }
        return;
    }
    switch (model->tapCounty(row)) {
    case ChooseAreaModel::Tap::Chosen:
        rightTable->reloadData();
        return;
    case ChooseAreaModel::Tap::Return:
        rightTable->reloadData();
        giveBack();
        return;
    default:
        return;
    }
}

// --- Rows ---

int ChooseLocationViewController::tableView_numberOfRowsInSection(ui::TableView& tableView, int)
{
    // Reporting no rows while there is no model keeps the table from asking for cells, whose code
    // uses the model unchecked.
    if (!model)
        return 0;
    if (&tableView == leftTable.get())
        return static_cast<int>(model->leftArray.size());
    return static_cast<int>(model->counties().size());
}

std::shared_ptr<ui::TableViewCell> ChooseLocationViewController::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<size_t>(indexPath.row);
    if (&tableView == leftTable.get()) {
        auto cell = std::dynamic_pointer_cast<ChooseAreaLeftTableViewCell>(tableView.dequeueReusableCell(ChooseAreaLeftTableViewCell::kReuseIdentifier));
        if (!cell)
            cell = std::make_shared<ChooseAreaLeftTableViewCell>();
        const auto look = model->cityRow(row, base::UserDefaults::standard().string(LeftDrawerViewController::kLocalCityKey));
        // Cells are reused, so text, pin and colour are set for every row, whatever the cell
        // showed before.
        cell->itemLabel->setText(look.name);
        cell->locationImageView->setHidden(!look.located);
        cell->setShowType(look.marked);
        // Grey comes after setShowType so that it wins over the colour set there; a grey city
        // stays grey even when marked.
        if (look.grey)
            cell->itemLabel->setTextColor(kGrey);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ChooseAreaRightTableViewCell>(tableView.dequeueReusableCell(ChooseAreaRightTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<ChooseAreaRightTableViewCell>();
    const auto look = model->countyRow(row);
    cell->itemLabel->setText(look.name);
    cell->setShowType(look.marked);
    // setShowType must come first because it sets the text colour. Unlike a city, a marked county
    // keeps its red even if it is grey.
    if (look.grey && !look.marked)
        cell->itemLabel->setTextColor(kGrey);
    return cell;
}
