/*
 * Shows the settings table and passes taps and returned values to the model in edits, which
 * decides what each row holds. Every table callback asks edits.row() afresh, so each change
 * follows one path: update the model, then reload the table. Text comes back from the pushed
 * editor through changeInfoAction(), an area through chooseInfoBack_county(), and gender from the
 * two buttons in its row. Closing the screen asks the model for the outstanding requests and hands
 * them to the account service.
 */
#include "Account/PersonalSettingsViewController.h"

#include "Account/CollectViewController.h"
#include "Account/InputCodeViewController.h"
#include "Account/ModifyPersonInfoViewController.h"
#include "Account/StoredLogin.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/MLNavigationController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace {

constexpr double kTop = 64;
constexpr double kFooterHeight = 80;
const ui::Color kText = ui::Color::fromRGB255(66, 66, 66);

std::shared_ptr<ui::Label> rowLabel(ui::Rect frame, double size)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(kText);
    return label;
}

}

// shared_from_this() yields a base class pointer, hence the cast. It needs a shared_ptr to own the
// screen already, so it can't be used during construction.
std::shared_ptr<PersonalSettingsViewController> PersonalSettingsViewController::self()
{
    return std::dynamic_pointer_cast<PersonalSettingsViewController>(shared_from_this());
}

void PersonalSettingsViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    // Replaces the model without a reader that the member starts with. This comes before the table
    // gets its data source, so the first rows asked for already show the reader.
    edits = PersonalSettingsModel(AccountService::shared().loggedInUser());
    view()->setBackgroundColor(ui::Color::fromRGB255(238, 238, 238));
    showCommonNaiviTitleAction();
    titleLabel->setText("个人设置");
    const auto screen = ui::Screen::main().bounds();
    // The height loses the same 64 that the top is moved down, so the table ends at the screen's
    // bottom edge: on a screen 667 high it runs from 64 for 603.
    contentTableView = std::make_shared<ui::TableView>(ui::Rect(0, kTop, screen.width(), screen.height() - kTop), ui::TableViewStyle::Grouped);
    contentTableView->setBackgroundColor(ui::Color::clearColor());
    contentTableView->setSeparatorColor(ui::Color::fromRGB255(220, 220, 220));
    contentTableView->setDataSource(self());
    contentTableView->setDelegate(self());
    view()->addSubview(contentTableView);
}

void PersonalSettingsViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView)
        statusView->setHidden(false);
    // A drag back closes the screen as the back arrow does: the edits go.
    std::weak_ptr<PersonalSettingsViewController> weak = self();
    // The block holds the screen weakly, so it doesn't keep the screen alive, and a notification
    // arriving after the screen is gone does nothing.
    base::NotificationCenter::defaultCenter().addObserver(shared_from_this(), MLNavigationController::kViewWillBeClosedNotification,
        nullptr, [weak](const base::Notification&) {
            if (auto screen = weak.lock())
                screen->viewWillClose();
        });
}

double PersonalSettingsViewController::tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    return edits.row(indexPath.section, indexPath.row).height;
}

// The last section needs room for the logout button, which ends 60 below the footer's top (20 +
// 40); the others get a sliver.
double PersonalSettingsViewController::tableView_heightForFooterInSection(ui::TableView&, int section)
{
    return section == 2 ? kFooterHeight : 0.5;
}

std::shared_ptr<ui::View> PersonalSettingsViewController::tableView_viewForHeaderInSection(ui::TableView&, int)
{
    auto header = std::make_shared<ui::View>();
    header->setBackgroundColor(ui::Color::clearColor());
    return header;
}

// Builds a new footer on each request, so logoutButton refers to the button of the last section's
// most recent footer.
std::shared_ptr<ui::View> PersonalSettingsViewController::tableView_viewForFooterInSection(ui::TableView&, int section)
{
    const double width = ui::Screen::main().bounds().width();
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, width, section == 2 ? 70 : 0.5));
    footer->setBackgroundColor(ui::Color::clearColor());
    if (section != 2)
        return footer;
    logoutButton = std::make_shared<ui::Button>(ui::Rect(10, 20, width - 20, 40));
    logoutButton->setBackgroundColor(ui::Color::fromRGB255(212, 44, 44));
    logoutButton->layer().setCornerRadius(5);
    logoutButton->setFont(ui::Font::systemFont(15));
    logoutButton->setTitle("退出登录");
    logoutButton->setTitleColor(ui::Color::whiteColor());
    // The screen owns logoutButton and the button owns this block; a strong pointer here would
    // close a cycle and keep both alive.
    logoutButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self())] {
        if (auto screen = weak.lock())
            screen->logoutAction();
    });
    footer->addSubview(logoutButton);
    return footer;
}

// Rebuilds the whole content of a cell from the model. All rows share one reuse identifier, so a
// cell may come back from a row of quite another kind, such as the gender row.
std::shared_ptr<ui::TableViewCell> PersonalSettingsViewController::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCell("cellinfo");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cellinfo");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The labels are 55 high even in a row collapsed to height 0; clipping keeps them from
    // reaching over the neighbouring rows.
    cell->setClipsToBounds(true);
    auto content = cell->contentView();
    content->setBackgroundColor(ui::Color::whiteColor());
    // Without this a reused cell would stack new labels on the old ones. The last subview is taken
    // until none is left, which avoids walking a list while it shrinks.
    while (!content->subviews().empty())
        content->subviews().back()->removeFromSuperview();

    const double width = ui::Screen::main().bounds().width();
    const auto row = edits.row(indexPath.section, indexPath.row);
    auto left = rowLabel({ 15, 0, 100, PersonalSettingsModel::kRowHeight }, 17);
    left->setText(row.left);
    content->addSubview(left);
    // Ends 35 short of the right edge, which leaves 5 before the arrow. At width 320 the text
    // spans 135 to 285 and the arrow 290 to 308.
    auto right = rowLabel({ width - 185, 0, 150, PersonalSettingsModel::kRowHeight }, 17);
    right->setTextAlignment(ui::TextAlignment::Right);
    right->setText(row.right.value_or(""));
    right->setHidden(!row.right);
    content->addSubview(right);
    if (row.disclosure) {
        auto arrow = std::make_shared<ui::ImageView>(ui::Rect(width - 30, (PersonalSettingsModel::kRowHeight - 18) / 2, 18, 18));
        arrow->setImage(ui::Image::named("area_more"));
        content->addSubview(arrow);
    }
    if (row.target == PersonalSettingsModel::Target::Gender)
        addGenderControls(*content);
    return cell;
}

// Adds a caption and a radio-style button for each gender. The pictures are chosen here from
// edits.sex and not updated later, so a new choice shows only after the row is rebuilt.
void PersonalSettingsViewController::addGenderControls(ui::View& content)
{
    // The button starts 27 right of its caption's left edge: the first caption at 155 puts its
    // button at 182 to 222, just before the second caption at 227.
    const auto make = [&](const char* title, double labelX, int64_t value, void (PersonalSettingsViewController::*action)()) {
        auto label = rowLabel({ labelX, 5, 20, 55 }, 16);
        label->setText(title);
        content.addSubview(label);
        auto button = std::make_shared<ui::Button>(ui::Rect(labelX + 27, 5, 40, 55));
        // With sex at -1 neither value matches, so both buttons show the unselected picture.
        button->setImage(ui::Image::named(edits.sex == value ? "person_sex_yes" : "person_sex_no"));
        // action is captured by value because the block outlives this call.
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self()), action] {
            if (auto screen = weak.lock())
                ((*screen).*action)();
        });
        content.addSubview(button);
        return button;
    };
    maleButton = make("男", 155, 1, &PersonalSettingsViewController::maleButtonClicked);
    femaleButton = make("女", 227, 2, &PersonalSettingsViewController::feMaleButtonClicked);
}

bool PersonalSettingsViewController::tableView_shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    return edits.row(indexPath.section, indexPath.row).tappable;
}

// Text rows go through openEditor(), and the remaining tappable rows are told apart by their
// target.
void PersonalSettingsViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    const auto row = edits.row(indexPath.section, indexPath.row);
    // Stops the gender row and the collapsed subscriber rows, so the area picker below opens only
    // for a subscriber.
    if (!row.tappable)
        return;
    // This call also records the edited field in the model, which changeInfoAction() relies on
    // when the text returns.
    if (auto editor = edits.openEditor(indexPath.section, indexPath.row)) {
        auto screen = std::make_shared<ModifyPersonInfoViewController>();
        screen->showType = editor->showType;
        screen->showInfo = editor->showInfo;
        screen->delegate = std::static_pointer_cast<ChangeInfoDelegate>(self());
        push(screen);
        return;
    }
    switch (row.target) {
    case PersonalSettingsModel::Target::Favourites:
        push(std::make_shared<CollectViewController>());
        break;
    case PersonalSettingsModel::Target::Password: {
        auto code = std::make_shared<InputCodeViewController>();
        code->road = { RecoveryRoad::Kind::Change, shared_from_this() };
        push(code);
        break;
    }
    case PersonalSettingsModel::Target::Area: {
        auto navigation = navigationController();
        // Needs both a current router and a navigation controller; without either the tap has no
        // effect.
        if (auto router = AppRouter::current(); router && navigation)
            router->openProfileAreaPicker(*navigation, std::static_pointer_cast<ChoosePersonAreaDelegate>(self()));
        break;
    }
    default:
        break;
    }
}

void PersonalSettingsViewController::push(const std::shared_ptr<ui::ViewController>& screen)
{
    if (auto navigation = navigationController())
        navigation->pushViewController(screen, true);
}

// Reloading redraws both buttons, so choosing one also clears the other.
void PersonalSettingsViewController::maleButtonClicked()
{
    edits.chooseSex(1);
    contentTableView->reloadData();
}

void PersonalSettingsViewController::feMaleButtonClicked()
{
    edits.chooseSex(2);
    contentTableView->reloadData();
}

// The table exists only once the view has loaded; the edit is kept in the model either way.
void PersonalSettingsViewController::changeInfoAction(const std::string& text)
{
    edits.changeInfo(text);
    if (contentTableView)
        contentTableView->reloadData();
}

void PersonalSettingsViewController::chooseInfoBack_county(const std::string& city, const std::string& county)
{
    edits.chooseArea(city, county);
    if (contentTableView)
        contentTableView->reloadData();
}

// The edits are sent first, since goback() may release the last owner of this screen.
void PersonalSettingsViewController::backButtonClicked()
{
    viewWillClose();
    goback();
}

// One close can send both requests: a new gender and a changed job make two separate calls, while
// a visit without edits makes none.
void PersonalSettingsViewController::viewWillClose()
{
    auto& account = AccountService::shared();
    const auto requests = edits.closing();
    if (requests.gender)
        account.changePersonSexAction(long(*requests.gender));
    if (requests.info)
        account.changePersonInfoAction(*requests.info);
}

// Calls goback() directly, because backButtonClicked() would send the collected edits first.
void PersonalSettingsViewController::logoutAction()
{
    StoredLogin::logOut();
    goback();
}
