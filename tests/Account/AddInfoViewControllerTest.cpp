/*
 * Drives the profile form on a real navigation stack, with replies fed by hand through the fake
 * transport and slides ended by moving the clock. A test opens the screen directly on home or
 * above a Caller, fills the form, commits, answers the request, and then checks the stored user,
 * the infoCommit flag and the screen left on top. The flag links the two screens: a success raises
 * it, and the Caller reads it when it appears again to choose between reloading and closing
 * itself.
 */
#include "Account/AddInfoViewController.h"

#include "AccountFixture.h"
#include "Account/ProfileFormBox.h"
#include "Account/ProfileReturn.h"
#include "Shell/Base/AppState.h"
#include "Views/CommonActivityView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;

constexpr const char* kSaved = R"({"status":"success","msg":"资料已保存"})";

// A screen that sent the reader to the profile: it reloads or closes itself on its return as the
// lists and the article do.
class Caller : public ParentController {
public:
    bool goCommitInfo = false;
    int reloads = 0;
    void viewWillAppear(bool animated) override
    {
        ParentController::viewWillAppear(animated);
        // Runs at every appearance, the first one included, so the decision must tell a plain
        // first showing from a return from the profile.
        switch (ProfileReturn::appearing(AppState::shared(), goCommitInfo)) {
        case ProfileReturn::Action::Reload:
            ++reloads;
            break;
        case ProfileReturn::Action::Close:
            // Pops without animation while this screen is itself appearing, so the reader ends on
            // the screen below it.
            navigationController()->popViewControllerAnimated(false);
            break;
        case ProfileReturn::Action::Show:
            break;
        }
    }
};

struct Profile : AccountFixture {
    std::shared_ptr<AddInfoViewController> screen = std::make_shared<AddInfoViewController>();
    std::shared_ptr<Caller> caller = std::make_shared<Caller>();

    void open()
    {
        push(screen);
        // The form is looked up only after the table has been laid out; the assertion stops a test
        // helper here rather than letting later lines use a null form.
        screen->contentTableView->layoutIfNeeded();
        process.runUntilIdle();
        ASSERT_TRUE(screen->form);
    }
    // The caller over one screen, its "no_rights" answered by the profile screen.
    void openFromCaller()
    {
        push(std::make_shared<ParentController>());
        push(caller);
        // Set after the push, so the caller's first appearance ran with it still false and was not
        // taken for a return. With the profile on top the stack is then home, a plain screen, the
        // caller and the profile: four deep.
        caller->goCommitInfo = true;
        open();
    }
    void fill(const std::string& name, const std::string& department, const std::string& job)
    {
        screen->form->nameField->setText(name);
        screen->form->departField->setText(department);
        screen->form->positionField->setText(job);
    }
    void fillAll()
    {
        // Goes through the area picker's callback rather than setting the city field, so the area
        // label is updated as well.
        screen->chooseInfoBack_county("济南市", "");
        fill("林小满", "社区部", "编辑");
    }
};

TEST_F(Profile, ShowsTheFormWithTheNameFieldEditingAndTheSpacerBelow)
{
    open();
    EXPECT_EQ(screen->titleLabel->text(), "完善信息");
    EXPECT_TRUE(screen->form->nameField->isEditing());
    EXPECT_EQ(screen->form->areaLabel->text(), "请选择地区");
    EXPECT_EQ(screen->tableView_heightForRowAtIndexPath(*screen->contentTableView, { 0, 2 }), AddInfoViewController::kSpacerHeight);
    // The tap outside ends editing, and the row at { 0, 2 } must give up its height along with it.
    screen->handleSingleTap();
    EXPECT_FALSE(screen->form->nameField->isEditing());
    EXPECT_EQ(screen->tableView_heightForRowAtIndexPath(*screen->contentTableView, { 0, 2 }), 0);
}

TEST_F(Profile, TheFormIsCheckedInOrderAndSentWithAnEmptyCounty)
{
    open();
    const struct {
        const char* name;
        const char* city;
        const char* department;
        const char* notice;
    } refused[] = {
        { "", "", "", "请输入真实姓名" },
        { "林小满", "", "", "请选择地区" },
        { "林小满", "济南市", "", "请输入单位部门" },
        { "林小满", "济南市", "社区部", "请输入职位" },
    };
    for (const auto& c : refused) {
        screen->city = c.city;
        fill(c.name, c.department, "");
        // The job is empty in all four rows, so the last one, with everything else filled, reaches
        // the position check.
        screen->commitAction();
        EXPECT_EQ(notice(), c.notice) << c.name << "/" << c.city;
    }
    // None of the four refused commits may have reached the network; the count of 1 further down
    // relies on this.
    EXPECT_EQ(transport.requests().size(), 0u);
    fillAll();
    EXPECT_EQ(screen->form->areaLabel->text(), "济南市  ");
    screen->commitAction();
    ASSERT_EQ(transport.requests().size(), 1u);
    const auto& sent = transport.last();
    EXPECT_NE(sent.url.find("/kavu/user.php"), std::string::npos);
    EXPECT_EQ(sent.field("m"), "profile");
    EXPECT_EQ(sent.field("act"), "editinfos");
    EXPECT_EQ(sent.field("newcity"), "济南市");
    EXPECT_EQ(sent.field("newcounty"), "");
    EXPECT_EQ(sent.field("realname"), "林小满");
    EXPECT_EQ(sent.field("department"), "社区部");
    EXPECT_EQ(sent.field("job"), "编辑");
    // The overlay is up while the request is unanswered; the refusal and failure tests expect it
    // gone.
    EXPECT_TRUE(screen->activeView);
}

TEST_F(Profile, ASuccessStoresOneUpdatedUserRaisesTheFlagAndPops)
{
    ASSERT_TRUE(LoginHttp::resetActiveUser({ storedUser(1), storedUser(2) }));
    open();
    fillAll();
    screen->commitAction();
    transport.respond(200, kSaved);
    process.runUntilIdle();
    // The reply has been handled by now, but the pop slides; a second on the clock lets it finish
    // before the stack is checked.
    settle();
    // Users 1 and 2 went in; the success must leave the single record with id 2, carrying the
    // form's values.
    EXPECT_EQ(storedIds(), std::vector<int32_t> { 2 });
    auto user = LoginHttp::getActiveUser();
    EXPECT_EQ(user->realname, "林小满");
    EXPECT_EQ(user->city_name, "济南市");
    EXPECT_EQ(user->county_name, "");
    EXPECT_EQ(user->department, "社区部");
    EXPECT_EQ(user->job, "编辑");
    EXPECT_TRUE(AppState::shared().infoCommit());
    EXPECT_EQ(top(), home);
}

TEST_F(Profile, OnlyTheCurrentSubmissionsReplyIsHandled)
{
    ASSERT_TRUE(LoginHttp::resetActiveUser({ storedUser(2) }));
    open();
    fillAll();
    screen->commitAction();
    screen->commitAction();
    ASSERT_EQ(transport.requests().size(), 2u);
    // Answers the first of two requests in flight. The second commit has replaced it, so even a
    // success must neither raise the flag nor leave the screen.
    transport.respondTo(0, 200, kSaved);
    process.runUntilIdle();
    EXPECT_FALSE(AppState::shared().infoCommit());
    EXPECT_EQ(top(), screen);
    transport.respondTo(1, 200, kSaved);
    process.runUntilIdle();
    EXPECT_TRUE(AppState::shared().infoCommit());
}

TEST_F(Profile, ARefusalShowsItsMessageAndStoresNothing)
{
    ASSERT_TRUE(LoginHttp::resetActiveUser({ storedUser(2) }));
    open();
    fillAll();
    screen->commitAction();
    transport.respond(200, R"({"status":"error","msg":"资料不完整"})");
    process.runUntilIdle();
    EXPECT_EQ(notice(), "资料不完整");
    // The name typed into the form must not leak into the stored user when the server refuses it.
    EXPECT_EQ(LoginHttp::getActiveUser()->realname, "");
    EXPECT_FALSE(AppState::shared().infoCommit());
    EXPECT_FALSE(screen->activeView);
    EXPECT_EQ(top(), screen);
}

TEST_F(Profile, ATransportFailureDismissesTheOverlayAndSaysSo)
{
    open();
    fillAll();
    screen->commitAction();
    transport.fail(-1009);
    process.runUntilIdle();
    EXPECT_FALSE(screen->activeView);
    EXPECT_EQ(notice(), "连接失败，请检查网络");
    EXPECT_EQ(top(), screen);
}

TEST_F(Profile, ASuccessWithoutAStoredUserStoresNothingAndStillReturns)
{
    // No user was stored before this, so the success has no record to update and must not create
    // one, yet the flag and the pop follow as usual.
    open();
    fillAll();
    screen->commitAction();
    transport.respond(200, kSaved);
    process.runUntilIdle();
    settle();
    EXPECT_TRUE(storedIds().empty());
    EXPECT_TRUE(AppState::shared().infoCommit());
    EXPECT_EQ(top(), home);
}

TEST_F(Profile, AfterASuccessTheCallerReloadsOnceAndStaysOnLaterReturns)
{
    ASSERT_TRUE(LoginHttp::resetActiveUser({ storedUser(2) }));
    openFromCaller();
    fillAll();
    screen->commitAction();
    transport.respond(200, kSaved);
    process.runUntilIdle();
    settle();
    EXPECT_EQ(top(), caller);
    EXPECT_EQ(caller->reloads, 1);
    // The reload used up the flag; left raised, it could make a later return reload again.
    EXPECT_FALSE(AppState::shared().infoCommit());
    // Covers the caller with another screen and uncovers it, a return that has nothing to do with
    // the profile: it must neither reload nor close.
    push(std::make_shared<ParentController>());
    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(top(), caller);
    EXPECT_EQ(caller->reloads, 1);
}

TEST_F(Profile, ADragBackLandsOnTheCallerWhichClosesItself)
{
    openFromCaller();
    navigation->popViewControllerAnimated(true);
    settle();
    // The pop takes the stack from 4 to 3 and the caller, finding no success, pops itself, which
    // leaves 2.
    EXPECT_EQ(depth(), 2u);
    EXPECT_NE(top(), caller);
    EXPECT_EQ(caller->reloads, 0);
}

TEST_F(Profile, TheBackArrowLeavesTheCallerTooOrGoesToTheRoot)
{
    openFromCaller();
    screen->backButtonClicked();
    settle();
    // Four screens lead back to index 1, as in the profileBackIndex table, so the profile and its
    // caller both go and two screens remain.
    EXPECT_EQ(depth(), 2u);
    EXPECT_NE(top(), caller);
    EXPECT_EQ(caller->reloads, 0);

    // Opened by the root itself: the root stays.
    auto profile = std::make_shared<AddInfoViewController>();
    // Empties the stack down to home first, so that the new profile sits at index 1 and has the
    // root itself as its caller.
    navigation->popToRootViewControllerAnimated(false);
    push(profile);
    profile->backButtonClicked();
    settle();
    EXPECT_EQ(depth(), 1u);
    EXPECT_EQ(top(), home);
}

}
