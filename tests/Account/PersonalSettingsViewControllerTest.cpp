/*
 * Covers the personal settings screen and PersonalSettingsModel, which holds the rows and the
 * edits behind it. Edits of gender, area, real name, department and job wait in the model until
 * the screen is left by the back arrow or a drag, and then go out as up to two requests. The
 * nickname is the exception: its editor sends it at once. The first two tests use the model alone,
 * the others work the screen, and the last one shows that logging out drops waiting edits.
 */
#include "Account/PersonalSettingsViewController.h"

#include "AccountFixture.h"
#include "Account/CollectViewController.h"
#include "Account/InputCodeViewController.h"
#include "Account/ModifyPersonInfoViewController.h"
#include "Model/Request/AppShell.h"
#include "Model/Request/LoginedController.h"
#include "Shell/ChooseLocationViewController.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;

// A reader whose fields all hold a different text, so that a row showing the wrong field is
// noticed. Tests take this reader and change the one field they are about.
std::shared_ptr<LoginUnit> subscriber()
{
    auto reader = storedUser(3);
    reader->nickname = "订报老读者";
    reader->phone = "13900000003";
    // 1 is 男 and 2 is 女; the tests use -1 for a gender that was not given.
    reader->gender = 2;
    reader->is_subcriber = true;
    reader->realname = "周文澜";
    reader->city_name = "济南市";
    reader->county_name = "市中区";
    reader->department = "实验中学";
    reader->job = "教师";
    return reader;
}

// Counts the channel reloads a VIP logout asks of the shell.
struct ReloadCountingShell final : AppShell {
    int synchronisations = 0;
    // The callback is dropped, so whatever should follow a finished reload does not run in these
    // tests.
    void synchroniseChannels(std::function<void(bool)>) override { ++synchronisations; }
    void reloadHomeChannels() override { }
};

struct Settings : AccountFixture {
    std::shared_ptr<PersonalSettingsViewController> screen = std::make_shared<PersonalSettingsViewController>();

    void open(const std::shared_ptr<LoginUnit>& reader)
    {
        if (reader) {
            // The reader goes last because the last stored user is the active one. User 1 is there
            // as a second stored account, which logout has to remove as well.
            EXPECT_TRUE(LoginHttp::resetActiveUser({ storedUser(1), reader }));
        }
        push(screen);
    }
    std::shared_ptr<ui::TableViewCell> cell(int section, int row)
    {
        return screen->contentTableView->cellForRowAtIndexPath({ section, row });
    }
    // The texts of the row's labels as shown, left then right ("" for a hidden one).
    std::pair<std::string, std::string> texts(int section, int row)
    {
        std::vector<std::string> found;
        for (const auto& view : cell(section, row)->contentView()->subviews()) {
            if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && found.size() < 2)
                found.push_back(label->isHidden() ? "" : label->text());
        }
        // at() throws when a row has fewer than two labels, so a missing label fails the test and
        // is not mistaken for a hidden one.
        return { found.at(0), found.at(1) };
    }
    // Scrolls the table to its end, where the logout button is.
    void showFooter()
    {
        auto& table = *screen->contentTableView;
        // Asks for the last point of the content: with a content height of 700 the rectangle
        // starts at y 699, which brings the end of the table into view.
        table.scrollRectToVisible({ 0, table.contentSize().height - 1, 1, 1 }, false);
        process.runUntilIdle();
    }
    void select(int section, int row)
    {
        // Calls the delegate method and not a touch, so a row folded to height 0 can be selected
        // too.
        screen->tableView_didSelectRowAtIndexPath(*screen->contentTableView, { section, row });
        settle();
    }
    std::vector<std::string> sentActs() const
    {
        std::vector<std::string> acts;
        for (const auto& request : transport.requests())
            acts.push_back(request.url.find("editgender") != std::string::npos ? "editgender" : request.field("act").value_or(""));
        return acts;
    }
};

}

TEST_F(Settings, RowsOpenTheEditorForTheirFieldAndTheTextGoesBackThere)
{
    // This model never opens an editor in the loop; it serves the checks after it.
    PersonalSettingsModel edits(subscriber());
    struct Case {
        int section, row;
        int32_t showType;
        std::string showInfo;
        int32_t modifyType;
        std::string typed;
        bool infoChange;
    };
    // showType numbers the editor's kinds and modifyType the model's fields, and the two differ:
    // the real name is 2 for the editor but 0 for the model. Confusing them would put a text into
    // another row.
    const Case cases[] = {
        { 1, 0, 0, "订报老读者", 4, "新昵称", false },
        { 2, 0, 2, "周文澜", 0, "周文", true },
        { 2, 2, 3, "实验中学", 2, "第一中学", true },
        { 2, 3, 4, "教师", 3, "校长", true },
    };
    for (const auto& c : cases) {
        // A new model for each case, since infoChange set by one case would hide a missing change
        // in the next.
        PersonalSettingsModel fresh(subscriber());
        auto editor = fresh.openEditor(c.section, c.row);
        ASSERT_TRUE(editor) << c.section << "," << c.row;
        EXPECT_EQ(editor->showType, c.showType);
        EXPECT_EQ(editor->showInfo, c.showInfo);
        EXPECT_EQ(fresh.modifyType, c.modifyType);
        // changeInfo takes no row; it goes by the modifyType that openEditor has just set, so the
        // order of the two calls matters.
        fresh.changeInfo(c.typed);
        // The nickname changes its row but leaves infoChange false, because it is not part of the
        // request sent on closing.
        EXPECT_EQ(fresh.infoChange, c.infoChange) << c.typed;
        EXPECT_EQ(fresh.row(c.section, c.row).right, c.typed);
    }
    // Rows that open another screen, or nothing, open no editor.
    for (auto [section, row] : { std::pair { 0, 0 }, { 1, 1 }, { 1, 2 }, { 2, 1 } })
        EXPECT_FALSE(edits.openEditor(section, row)) << section << "," << row;
    // Without an open editor a text changes nothing.
    edits.changeInfo("无处可去");
    EXPECT_FALSE(edits.infoChange);
    EXPECT_EQ(edits.row(1, 0).right, "订报老读者");
}

TEST_F(Settings, ClosingSendsOnlyTheEditsThatWereMade)
{
    auto unknown = storedUser(4);
    unknown->gender = -1;
    struct Case {
        const char* what;
        std::shared_ptr<LoginUnit> reader;
        std::vector<int64_t> sexes;
        bool area;
        std::optional<int64_t> gender;
        bool info;
    };
    // The gender is compared with the stored one at the end, not counted by taps. Stored -1 with
    // taps 1 and 2 gives 2 to send; stored 2 with the same taps ends where it began and gives
    // nothing. Without a reader, neither the gender nor the area is kept for sending.
    const Case cases[] = {
        { "gender not given, untouched", unknown, {}, false, std::nullopt, false },
        { "男 then 女", unknown, { 1, 2 }, false, 2, false },
        { "back to the stored gender", subscriber(), { 1, 2 }, false, std::nullopt, false },
        { "an area", subscriber(), {}, true, std::nullopt, true },
        { "nobody logged in", nullptr, { 1 }, true, std::nullopt, false },
    };
    for (const auto& c : cases) {
        PersonalSettingsModel edits(c.reader);
        for (auto sex : c.sexes)
            edits.chooseSex(sex);
        if (c.area)
            edits.chooseArea("青岛市", "市南区");
        const auto closing = edits.closing();
        EXPECT_EQ(closing.gender, c.gender) << c.what;
        EXPECT_EQ(closing.info.has_value(), c.info) << c.what;
    }
    PersonalSettingsModel edits(subscriber());
    edits.chooseArea("青岛市", "市南区");
    // One changed area sends all five fields: the name, department and job go along with their
    // stored values.
    EXPECT_EQ(*edits.closing().info, (AppDelegate::InfoDictionary { { "newcity", "青岛市" }, { "newcounty", "市南区" },
                                         { "realname", "周文澜" }, { "department", "实验中学" }, { "job", "教师" } }));
    // City and county are joined by two spaces in the row, while the request carries them as
    // separate fields.
    EXPECT_EQ(edits.row(2, 1).right, "青岛市  市南区");
}

TEST_F(Settings, ShowsTheReaderAndTheSubscriberRows)
{
    open(subscriber());
    EXPECT_EQ(screen->titleLabel->text(), "个人设置");
    // The table begins 64 below the top and reaches the bottom edge, so a window 568 high leaves
    // it 504.
    EXPECT_EQ(screen->contentTableView->frame(), ui::Rect(0, 64, window->bounds().width(), window->bounds().height() - 64));
    EXPECT_EQ(texts(0, 0), (std::pair<std::string, std::string> { "收藏", "" }));
    EXPECT_EQ(texts(1, 0), (std::pair<std::string, std::string> { "昵称", "订报老读者" }));
    EXPECT_EQ(texts(2, 1), (std::pair<std::string, std::string> { "地区", "济南市  市中区" }));
    EXPECT_EQ(texts(2, 3), (std::pair<std::string, std::string> { "职位", "教师" }));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(screen->tableView_heightForRowAtIndexPath(*screen->contentTableView, { 2, row }), 55);
    // Gender 2 marks the female button and leaves the male one unmarked.
    EXPECT_EQ(screen->maleButton->currentImage(), ui::Image::named("person_sex_no"));
    EXPECT_EQ(screen->femaleButton->currentImage(), ui::Image::named("person_sex_yes"));
    showFooter();
    ASSERT_TRUE(screen->logoutButton);
    EXPECT_EQ(screen->logoutButton->currentTitle(), "退出登录");
}

TEST_F(Settings, ANonSubscribersWorkRowsTakeNoSpaceAndDoNothing)
{
    auto reader = subscriber();
    // The name, department and job stay filled in, so the rows fold away because of this flag and
    // not because their texts are empty.
    reader->is_subcriber = false;
    open(reader);
    for (int row = 0; row < 4; ++row) {
        const ui::IndexPath path { 2, row };
        EXPECT_EQ(screen->tableView_heightForRowAtIndexPath(*screen->contentTableView, path), 0) << row;
        EXPECT_FALSE(screen->tableView_shouldHighlightRowAtIndexPath(*screen->contentTableView, path)) << row;
        // Even a selection that reaches the delegate opens nothing, so the zero height and the
        // refused highlight are not the sole guards.
        select(2, row);
        EXPECT_EQ(top(), screen) << row;
    }
    EXPECT_EQ(screen->edits.row(2, 1).left, "");
    EXPECT_FALSE(screen->edits.row(2, 1).disclosure);
    // The section keeps its footer of 80 although its rows take no space.
    EXPECT_EQ(screen->tableView_heightForFooterInSection(*screen->contentTableView, 2), 80);
}

TEST_F(Settings, GenderTapsAndTheAreaAreSentByTheBackArrow)
{
    open(subscriber());
    tap(*screen->maleButton);
    EXPECT_EQ(screen->maleButton->currentImage(), ui::Image::named("person_sex_yes"));
    tap(*screen->femaleButton);
    // The taps go from the stored 2 to 1, 2 and 1 again. Three taps end in one request carrying 1.
    tap(*screen->maleButton);
    select(2, 1);
    auto picker = std::dynamic_pointer_cast<ChooseLocationViewController>(top());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->choosePersonArea);
    // Stands in for a choice made in the picker, which is then popped by hand.
    screen->chooseInfoBack_county("青岛市", "市南区");
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(texts(2, 1).second, "青岛市  市南区");
    // Counting starts here, so requests made earlier, for instance while the picker was opening,
    // do not mix with those of the back arrow.
    const size_t before = transport.requests().size();

    tap(*screen->leftItemButton);
    settle();
    EXPECT_EQ(top(), home);
    std::vector<std::string> acts;
    for (size_t i = before; i < transport.requests().size(); ++i)
        acts.push_back(sentActs()[i]);
    // Gender and the other details travel as separate requests, the gender first.
    EXPECT_EQ(acts, (std::vector<std::string> { "editgender", "editinfos" }));
    EXPECT_EQ(transport.requests()[before].field("gender"), "1");
    EXPECT_EQ(transport.last().field("newcounty"), "市南区");
}

TEST_F(Settings, ADragBackSendsThePendingEditsAsTheBackArrowDoes)
{
    auto reader = subscriber();
    // The stored gender must differ from the tapped one: with the subscriber's own 2, a tap on the
    // female button would change nothing and send nothing.
    reader->gender = -1;
    open(reader);
    tap(*screen->femaleButton);
    // The drag starts 10 from the left edge and moves 240 to the right, far enough to complete the
    // way back.
    touches.pan({ 10, 300 }, { 250, 300 });
    settle();
    EXPECT_EQ(top(), home);
    EXPECT_EQ(sentActs(), std::vector<std::string> { "editgender" });
    EXPECT_EQ(transport.last().field("gender"), "2");
}

TEST_F(Settings, NobodyLoggedInShowsEmptyTextsAndSendsNothing)
{
    open(nullptr);
    EXPECT_EQ(texts(1, 0), (std::pair<std::string, std::string> { "昵称", "" }));
    EXPECT_EQ(screen->maleButton->currentImage(), ui::Image::named("person_sex_no"));
    // With no reader there is nobody to hold the edit, so this tap must not lead to a request when
    // the screen closes.
    tap(*screen->maleButton);
    tap(*screen->leftItemButton);
    settle();
    EXPECT_EQ(top(), home);
    EXPECT_TRUE(transport.requests().empty());
}

TEST_F(Settings, AnAcceptedNicknameShowsInItsRowAtOnce)
{
    open(subscriber());
    select(1, 0);
    auto editor = std::dynamic_pointer_cast<ModifyPersonInfoViewController>(top());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->showType, 0);
    editor->editeTextField->setText("泉城读者");
    tap(*editor->rightItemButton);
    transport.respondLatest(200, R"({"status":"success","msg":"昵称已修改"})");
    process.runUntilIdle();
    settle();
    EXPECT_EQ(top(), screen);
    // The text came back through the editor's delegate call, so the row is up to date without
    // opening the screen anew.
    EXPECT_EQ(texts(1, 0).second, "泉城读者");
    EXPECT_FALSE(screen->edits.infoChange);
    // The nickname went with its own request: closing sends nothing more.
    const size_t before = transport.requests().size();
    tap(*screen->leftItemButton);
    EXPECT_EQ(transport.requests().size(), before);
}

TEST_F(Settings, FavouritesAndPasswordRowsOpenTheirScreens)
{
    open(subscriber());
    select(0, 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<CollectViewController>(top()));
    navigation->popViewControllerAnimated(false);
    // The gender row opens no screen; it is changed by its two buttons.
    select(1, 1);
    EXPECT_EQ(top(), screen);
    select(1, 2);
    auto code = std::dynamic_pointer_cast<InputCodeViewController>(top());
    ASSERT_TRUE(code);
    // Change, not Find as from the forgotten-password editor; the road leads back to this settings
    // screen.
    EXPECT_EQ(code->road.kind, RecoveryRoad::Kind::Change);
    EXPECT_EQ(code->road.opener.lock(), screen);
}

TEST_F(Settings, LogoutForgetsTheReaderSendsNoEditAndReloadsAVipsChannels)
{
    auto shell = std::make_shared<ReloadCountingShell>();
    // The shell is installed before the logout, which asks it to reload the channels.
    process.context().install<AppShell>(shell);
    auto reader = subscriber();
    // Makes the reader a VIP, for whom the logout asks for one reload.
    reader->vip = 1;
    open(reader);
    ASSERT_TRUE(LoginedController::shareInstance().hasLogined());
    // Leaves a gender edit waiting, 2 to 1, which the back arrow would send. The empty request
    // list at the end shows that logging out drops it.
    tap(*screen->maleButton);
    showFooter();
    tap(*screen->logoutButton);
    settle();
    EXPECT_EQ(top(), home);
    // The whole store is emptied, user 1 included, and not just the active reader.
    EXPECT_TRUE(base::UserDefaults::standard().data(LoginHttp::kStoredUsersKey).empty());
    EXPECT_FALSE(LoginHttp::getActiveUser());
    EXPECT_FALSE(LoginedController::shareInstance().hasLogined());
    EXPECT_TRUE(LoginedController::shareInstance().noLongerAutoLogin());
    EXPECT_EQ(shell->synchronisations, 1);
    EXPECT_TRUE(transport.requests().empty());
}
