/*
 * Drives the one-field editor screen through its text field and right button, with a recording
 * opener and hand-given server replies. The screen's showType picks the title, hint, keyboard and
 * empty-field notice, and also where an accepted text goes: straight back to the opener for 2 to
 * 4, to the server first for 0, and on to the code screen for 1. Tests push a screen onto the
 * fixture's navigation stack, act on it, then run the queue and settle transitions before they
 * look at the top screen.
 */
#include "Account/ModifyPersonInfoViewController.h"

#include "AccountFixture.h"
#include "Account/InputCodeViewController.h"
#include "Views/CommonActivityView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;

// The editor's opener: what it was handed back.
struct EditorOpener final : ChangeInfoDelegate {
    // Kept in order of arrival, so a text delivered twice or not at all shows up as a wrong list.
    std::vector<std::string> texts;
    void changeInfoAction(const std::string& text) override { texts.push_back(text); }
};

struct Editor : AccountFixture {
    // One opener serves all the screens a test opens, so the texts of several editors gather in
    // one list.
    std::shared_ptr<EditorOpener> opener = std::make_shared<EditorOpener>();

    std::shared_ptr<ModifyPersonInfoViewController> open(int32_t showType, const std::string& text = {})
    {
        auto screen = std::make_shared<ModifyPersonInfoViewController>();
        // Type, text and delegate are in place before the push, so the view can be built from
        // them.
        screen->showType = showType;
        screen->showInfo = text;
        screen->delegate = opener;
        push(screen);
        return screen;
    }
    void typeAndTapRight(ModifyPersonInfoViewController& screen, const std::string& text)
    {
        screen.editeTextField->setText(text);
        tap(*screen.rightItemButton);
    }
};

}

TEST_F(Editor, ShowsAndRefusesAnEmptyFieldByItsType)
{
    using ui::KeyboardType;
    struct Case {
        int32_t showType;
        ModifyPersonInfoViewController::Kind kind;
    };
    const Case cases[] = {
        { 0, { "修改昵称", "请输入昵称", "完成", KeyboardType::Default, "昵称不能为空" } },
        { 1, { "找回密码", "请输入注册手机号", "下一步", KeyboardType::NumberPad, "手机号不能为空" } },
        { 2, { "修改真实姓名", "请输入真实姓名", "完成", KeyboardType::Default, "真实姓名不能为空" } },
        { 3, { "修改单位部门", "请输入单位部门", "完成", KeyboardType::Default, "单位部门不能为空" } },
        { 4, { "修改职位", "请输入职位", "完成", KeyboardType::Default, "职位不能为空" } },
    };
    for (const auto& c : cases) {
        // The table is checked through kindFor first and through the screen afterwards, so a
        // failure tells a wrong table entry from a wrongly filled view.
        ASSERT_EQ(ModifyPersonInfoViewController::kindFor(c.showType), c.kind) << c.showType;
        auto screen = open(c.showType, "起始");
        EXPECT_EQ(screen->titleLabel->text(), c.kind.title);
        EXPECT_EQ(screen->rightLabel->text(), c.kind.rightTitle);
        EXPECT_FALSE(screen->rightItemButton->isHidden());
        EXPECT_EQ(screen->editeTextField->placeholder(), c.kind.placeholder);
        EXPECT_EQ(screen->editeTextField->traits().keyboardType, c.kind.keyboard);
        EXPECT_EQ(screen->editeTextField->text(), "起始");
        EXPECT_TRUE(screen->editeTextField->isEditing());

        // The starting text is replaced by an empty one. Type 1, for example, then shows 手机号不能为空
        // and the editor stays on top.
        typeAndTapRight(*screen, "");
        EXPECT_EQ(notice(), c.kind.emptyNotice) << c.showType;
        EXPECT_EQ(top(), screen);
        // Takes the refused editor off the stack so that the next case does not open above it.
        navigation->popViewControllerAnimated(false);
    }
    // The known types run from 0 to 4; the values just outside that range give no kind.
    EXPECT_FALSE(ModifyPersonInfoViewController::kindFor(-1));
    EXPECT_FALSE(ModifyPersonInfoViewController::kindFor(5));
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_TRUE(opener->texts.empty());
}

TEST_F(Editor, AProfileFieldGoesBackToTheOpenerWithoutARequest)
{
    for (int32_t showType : { 2, 3, 4 }) {
        auto screen = open(showType);
        typeAndTapRight(*screen, "文本" + std::to_string(showType));
        settle();
        EXPECT_EQ(top(), home) << showType;
    }
    // One text for each of the three types, in the order they were opened; a second delivery would
    // lengthen the list and fail here.
    EXPECT_EQ(opener->texts, (std::vector<std::string> { "文本2", "文本3", "文本4" }));
    EXPECT_TRUE(transport.requests().empty());
}

TEST_F(Editor, ANicknameIsSentOnceAndReplacesTheLastStoredUser)
{
    // The last stored user is the active one, so the request has to carry userid 2 although user 1
    // is stored too.
    auto reader = storedUser(2);
    reader->nickname = "旧名";
    ASSERT_TRUE(LoginHttp::resetActiveUser({ storedUser(1), reader }));
    auto screen = open(0, "旧名");
    typeAndTapRight(*screen, "新名");
    // The overlay covers the title bar; the button itself ignores a second press too.
    tap(*screen->rightItemButton);
    // Calls the handler directly, past the button, so the single request below shows that the
    // handler itself holds back while one is pending.
    screen->rightbuttonClicked();
    ASSERT_EQ(transport.requests().size(), 1u);
    const auto& request = transport.last();
    EXPECT_NE(request.url.find("/kavu/user.php?m=profile&act=editnickname"), std::string::npos);
    EXPECT_EQ(request.field("nickname"), "新名");
    EXPECT_EQ(request.field("userid"), "2");
    EXPECT_TRUE(screen->activeView);

    transport.respond(200, R"({"status":"success","msg":"昵称已修改"})");
    // The queue is run first so that the reply is handled; settle then carries the return to the
    // opener to its end.
    process.runUntilIdle();
    settle();
    EXPECT_EQ(notice(), "修改成功");
    EXPECT_EQ(top(), home);
    EXPECT_EQ(opener->texts, std::vector<std::string> { "新名" });
    // The order 1, 2 shows that the renamed reader took its old place in the store and was not
    // added a second time. User 1 keeps its empty nickname.
    EXPECT_EQ(storedIds(), (std::vector<int32_t> { 1, 2 }));
    EXPECT_EQ(LoginHttp::getActiveUser()->nickname, "新名");
    EXPECT_EQ(LoginHttp::getAllUser().front()->nickname, "");
}

TEST_F(Editor, ARefusedNicknameKeepsTheTextAndMayBeSentAgain)
{
    auto reader = storedUser(2);
    reader->nickname = "旧名";
    ASSERT_TRUE(LoginHttp::resetActiveUser({ reader }));
    auto screen = open(0, "旧名");
    typeAndTapRight(*screen, "重名");
    // The refusal comes with HTTP status 200, so it has to be read from the status field of the
    // body.
    transport.respond(200, R"({"status":"error","msg":"这个昵称已经有人用了"})");
    process.runUntilIdle();
    EXPECT_EQ(notice(), "这个昵称已经有人用了");
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->editeTextField->text(), "重名");
    EXPECT_FALSE(screen->activeView);
    EXPECT_TRUE(opener->texts.empty());
    EXPECT_EQ(LoginHttp::getActiveUser()->nickname, "旧名");

    settle();
    // The refusal ended the pending state, so this press sends again and brings the total to two.
    tap(*screen->rightItemButton);
    EXPECT_EQ(transport.requests().size(), 2u);
}

TEST_F(Editor, AForgottenPasswordNumberStartsTheFindRoadBackToTheOpener)
{
    // A plain screen between home and the editor, so that the recovery road's opener can be told
    // from home.
    auto opening = std::make_shared<ParentController>();
    push(opening);
    auto screen = open(1);
    typeAndTapRight(*screen, "13900000007");
    settle();
    auto code = std::dynamic_pointer_cast<InputCodeViewController>(top());
    ASSERT_TRUE(code);
    EXPECT_EQ(code->phone, "13900000007");
    EXPECT_EQ(code->road.kind, RecoveryRoad::Kind::Find);
    // The road holds its opener weakly, hence the lock. It is the screen beneath the editor, not
    // the delegate, which hears nothing on this path.
    EXPECT_EQ(code->road.opener.lock(), opening);
    EXPECT_TRUE(opener->texts.empty());
}
