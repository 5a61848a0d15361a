/*
 * Runs the topic page in a window with navigation and a fake transport, and checks what it shows,
 * sends and opens. A test opens the page, which sends its request, answers with JSON from the
 * builders below, and then acts by touch, by control event or by calling a delegate method.
 * Section 0 of the table holds the banner and the type bar, and block n of the reply is section n,
 * which sectionArray holds at index n - 1. runUntilIdle handles queued work, while advance also
 * lets time pass for animations and delays.
 */
#include "Special/SpecialViewController.h"

#include "Account/AddInfoViewController.h"
#include "Account/LoginViewController.h"
#include "Account/RegistrationViewController.h"
#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "Model/Request/MTRequest.h"
#include "Model/Util/DataTime.h"
#include "Model/Util/ReadHandler.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/PostFailures.h"
#include "News/Detail/WriteCommentView.h"
#include "News/Lists/ItemlistViewController.h"
#include "News/Lists/NewsCellParts.h"
#include "Views/WebViewLabel.h"
#include "platform/base/NotificationCenter.h"
#include "platform/services/ShareResult.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TextView.h"
#include "support/RecordingShareClient.h"
#include "News/Detail/NewsCommentCell.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Lists/HomeCell.h"
#include "Shell/Base/AppState.h"
#include "Shell/App/MainStoryboard.h"
#include "Model/Util/TextBounds.h"
#include "Special/ColorBlockCell.h"
#include "Special/EnrollFormView.h"
#include "Special/SubjectTimelineTableViewCell.h"
#include "Special/VoteCommonCell.h"
#include "Special/VotePKCell.h"
#include "Views/ExpectionHandleView.h"
#include "Views/WaitSingleError.h"
#include "Views/WaitView.h"
#include "platform/net/HttpTransport.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Tells apart the pops with and without animation.
class PopRecordingNavigation : public ui::NavigationController {
public:
    using ui::NavigationController::NavigationController;
    // One entry per pop, in order, holding its animated flag. It includes pops the tests make
    // themselves, so a test clears it before the ones it wants to judge.
    std::vector<bool> pops;
    std::shared_ptr<ui::ViewController> popViewControllerAnimated(bool animated) override
    {
        pops.push_back(animated);
        return ui::NavigationController::popViewControllerAnimated(animated);
    }
};

// A block of `items` news items whose ids start at `firstId`.
nlohmann::json blockOf(int style, int items, const std::string& name, int firstId = 2000)
{
    // Style 10 gets comments and the other styles get news items. blockOf(5, 3, "图片", 3000) makes
    // the titles 图片0 to 图片2 with the ids 3000 to 3002, so an opened article's id tells which item
    // was tapped.
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < items; ++i) {
        if (style == 10)
            data.push_back({ { "id", std::to_string(i) }, { "username", "读者" }, { "content", "评论" }, { "addtime", "2015-12-13 08:00:00" } });
        else
            data.push_back({ { "title", name + std::to_string(i) }, { "func", "news" }, { "funcstr", std::to_string(firstId + i) } });
    }
    return { { "name", name }, { "style", style }, { "data", data } };
}

// Wraps blocks in the envelope of a successful reply. An empty title makes the page treat the
// reply as no topic, and showtype 0 hides the type bar.
std::string topicWith(nlohmann::json blocks, int showtype = 1, const std::string& title = "城市更新")
{
    return nlohmann::json { { "Message", { { "messageval", "succeed" } } },
        { "variable", { { "title", title }, { "abstract", "摘要" }, { "showtype", showtype }, { "blocks", blocks } } } }
        .dump();
}

// The comments block of the page's comment cases: a short one, one quoting another, a long one.
nlohmann::json commentsBlock()
{
    // Sixty characters are enough for the page to fold the comment, so that a first tap opens it
    // and a second one replies.
    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "字";
    nlohmann::json data = nlohmann::json::array();
    data.push_back({ { "id", "z1" }, { "username", "城市观察" }, { "content", "加装电梯最实在" }, { "support", "5" } });
    // The quoted comment has an id and an author of its own, z9 and 老街坊, so a test can tell a
    // reply to it from a reply to z2.
    data.push_back({ { "id", "z2" }, { "username", "老城住户" }, { "content", "同意" }, { "support", "0" },
        { "pre_comment", { { "id", "z9" }, { "username", "老街坊" }, { "content", "多听听意见" } } } });
    data.push_back({ { "id", "z3" }, { "username", "街巷记录者" }, { "content", longText } });
    return { { "name", "热议" }, { "style", 10 }, { "data", data } };
}

// A news block of every kind of item: an article, a web page, an ad, a notice and a list.
nlohmann::json itemsBlock()
{
    // The tests reach these by row: 0 the article, 1 the web page, 2 the ad, 3 the notice, 4 the
    // list. A new item belongs at the end, or those rows shift.
    nlohmann::json data = nlohmann::json::array();
    data.push_back({ { "title", "报道" }, { "func", "news" }, { "funcstr", "2001" }, { "good", "1" }, { "cmtnum", "2" } });
    // The funcstr is an address here instead of a number, which matters to the marking of read
    // items.
    data.push_back({ { "title", "网页" }, { "func", "web" }, { "funcstr", "http://web.example/a.html" } });
    data.push_back({ { "title", "广告" }, { "func", "ad" }, { "funcstr", "2003" } });
    data.push_back({ { "title", "通知" }, { "func", "notice" }, { "funcstr", "2004" } });
    data.push_back({ { "title", "频道" }, { "func", "list" }, { "funcstr", "6" } });
    return { { "name", "报道" }, { "style", 1 }, { "data", data } };
}

// Sets both the stored user and the logged-in state. A page that is already open is not told;
// tests follow this with succesChangeAccount where the page should go on from a login.
void logIn()
{
    auto user = std::make_shared<LoginUnit>();
    user->uid = 42;
    user->username = "小明";
    ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
    LoginedController::shareInstance().setLoginedState(true);
}

// A reply that carries a level in place of a topic; the page answers it by opening the login or
// the form for more information.
std::string gateOf(const std::string& level) { return nlohmann::json { { "level", level }, { "error", "error" } }.dump(); }

// Holds the window, the navigation and the transport the tests share. The members are built before
// the constructor body runs, with the process first and the window before the touch driver that is
// made from it.
class SpecialPage : public ::testing::Test {
protected:
    SpecialPage()
    {
        fake();
        MainStoryboard::registerScenes();
        window->makeKeyAndVisible();
        // A plain controller lies at the bottom, so the topic page is pushed above something and
        // can be popped, as the test of the missing rights needs.
        navigation = std::make_shared<PopRecordingNavigation>(std::make_shared<ui::ViewController>());
        window->setRootViewController(navigation);
        process.runUntilIdle();
    }

    // The id is set before the push, because the page puts it into the request it sends on
    // appearing. On return that request is waiting for an answer.
    std::shared_ptr<SpecialViewController> open(const std::string& id = "3001")
    {
        auto page = std::make_shared<SpecialViewController>();
        page->newsunit = std::make_shared<NewsUnit>();
        page->newsunit->funcstr = id;
        navigation->pushViewController(page, false);
        process.runUntilIdle();
        return page;
    }
    // Answers the latest request. When something else was sent after the wanted one, a test has to
    // use respondTo with an index instead.
    void answer(const std::string& body)
    {
        ASSERT_TRUE(fake().respondLatest(200, body));
        process.runUntilIdle();
    }
    // Back to the page from the screen on top of it.
    void back()
    {
        // Popped without animation, so this adds a false to the recorded pops.
        navigation->popViewControllerAnimated(false);
        process.runUntilIdle();
    }
    // Taps the middle of the view as a finger would. The layout is brought up to date first, since
    // a stale frame would put the touch elsewhere, and the view has to be on screen; rows further
    // down are scrolled to beforehand.
    void tapView(const ui::View& view)
    {
        window->layoutIfNeeded();
        const auto frame = view.convertRectTo(view.bounds(), nullptr);
        touch.tap({ frame.midX(), frame.midY() });
        process.runUntilIdle();
    }

    testsupport::FakeTransport& fake() { return process.transport(); }

    // The topic with the items block (section 1) and the comments block (section 2).
    std::shared_ptr<SpecialViewController> openWithComments(bool loggedIn)
    {
        // Logged in before the page opens, so the page knows the user from the start.
        if (loggedIn)
            logIn();
        auto page = open();
        answer(topicWith({ itemsBlock(), commentsBlock() }));
        return page;
    }
    // Asks the page for the cell directly, so the row need not be visible. The comments are the
    // second block, hence section 2.
    std::shared_ptr<NewsCommentCell> commentRow(SpecialViewController& page, int row)
    {
        return std::dynamic_pointer_cast<NewsCommentCell>(page.tableView_cellForRowAtIndexPath(*page.tableView, { 2, row }));
    }
    std::shared_ptr<NewsCommentUnit> commentOf(SpecialViewController& page, int row)
    {
        // Section 2 of the table is index 1 here, because the banner's section has no entry in the
        // array.
        return std::get<std::shared_ptr<NewsCommentUnit>>(page.sectionArray()[1]->array[size_t(row)]);
    }
    // Calls the delegate method directly, so a row can be chosen wherever the table is scrolled
    // to.
    void tapRow(SpecialViewController& page, int section, int row)
    {
        page.tableView_didSelectRowAtIndexPath(*page.tableView, { section, row });
        process.runUntilIdle();
    }
    // Counts over the whole test, answered or not, so an expected 3 means three in total since the
    // page was opened.
    size_t sentTo(const std::string& part) const
    {
        size_t count = 0;
        for (const auto& sent : const_cast<SpecialPage*>(this)->fake().requests())
            count += sent.url.find(part) != std::string::npos;
        return count;
    }
    // An empty text also means that no notice is on the window.
    std::string noticeText() const
    {
        auto shown = ui::Notice::noticeOn(*window);
        return shown ? shown->text() : std::string();
    }

    testsupport::TestProcess process;
    // The width of 320 enters the measured heights, as in 320 - 68 for the timeline's title.
    // Another size would change the expected numbers.
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<PopRecordingNavigation> navigation;
    testsupport::TouchDriver touch { window };
};

}

// Three blocks of different styles show how items map to rows and where the additional rows come
// from.
TEST_F(SpecialPage, ShowsTheBannerTypeBarAndOneSectionPerBlock)
{
    auto page = open();
    EXPECT_EQ(fake().last().url, "http://127.0.0.1:8080/kavu/news.php?m=zview&cid=3001&page=1");
    answer(topicWith({ blockOf(1, 2, "报道"), blockOf(5, 3, "图片"), blockOf(10, 1, "热议") }));
    auto& table = *page->tableView;
    EXPECT_EQ(page->titleLabel->text(), "城市更新");
    // The banner's section and one for each of the three blocks.
    ASSERT_EQ(table.numberOfSections(), 4);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    // Two news items take two rows, whereas the three pictures of the next block share one grid
    // row. The comment block has two rows for its single comment, because the "more" row follows
    // it.
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);
    EXPECT_EQ(table.numberOfRowsInSection(2), 1);
    EXPECT_EQ(table.numberOfRowsInSection(3), 2);
    EXPECT_EQ(page->tableView_heightForHeaderInSection(table, 1), 30);
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(table, { 0, 1 }), 50);
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(table, { 2, 0 }), 317.5);
    // The "more" row of the last block is 60 high.
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(table, { 3, 1 }), 60);
    EXPECT_TRUE(std::dynamic_pointer_cast<HomeCell>(page->tableView_cellForRowAtIndexPath(table, { 1, 0 })));
    auto comment = std::dynamic_pointer_cast<NewsCommentCell>(page->tableView_cellForRowAtIndexPath(table, { 3, 0 }));
    ASSERT_TRUE(comment);
    // The tag encodes the place of the button: section 3, row 0 gives 113000, and the quoted
    // comment's button in section 2, row 1 has 122001 in a later test. The handler gets nothing
    // but the button, so it depends on this.
    EXPECT_EQ(comment->zanButton->tag(), 113000);
}

// A single block needs neither a heading nor a bar to jump with. The bar's row stays in the table
// with height 0, so the row numbers of section 0 do not change.
TEST_F(SpecialPage, OneBlockHasNoHeaderAndNoTypeBarAndShowtypeZeroHidesTheBar)
{
    auto page = open();
    answer(topicWith({ blockOf(1, 2, "报道") }));
    EXPECT_EQ(page->tableView_heightForHeaderInSection(*page->tableView, 1), 0);
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(*page->tableView, { 0, 1 }), 0);

    // Loads again on the same page, so the second reply also has to undo the layout of the first
    // one.
    page->getData();
    answer(topicWith({ blockOf(1, 2, "报道"), blockOf(1, 1, "更多") }, 0));
    EXPECT_EQ(page->tableView_heightForHeaderInSection(*page->tableView, 1), 30);
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(*page->tableView, { 0, 1 }), 0);

    // A reply without a title shows no sections at all.
    page->getData();
    answer(topicWith({ blockOf(1, 2, "报道") }, 1, ""));
    // Not even the banner's section remains, in contrast to a topic with a title but no blocks,
    // which keeps one.
    EXPECT_EQ(page->tableView->numberOfSections(), 0);
}

TEST_F(SpecialPage, ATypeBarButtonBringsItsBlocksFirstRowToTheTop)
{
    auto page = open();
    answer(topicWith({ blockOf(1, 10, "报道"), blockOf(1, 10, "评论") }));
    // The buttons are tagged from 100 in block order, so 101 belongs to the second block.
    auto button = std::dynamic_pointer_cast<ui::Button>(page->typesView->viewWithTag(101));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleLabel()->text(), "评论");
    tapView(*button);
    // The scroll is animated; the offset is final once this second has passed.
    process.advance(1);
    auto& table = *page->tableView;
    // The row's top minus 30, the height of the header. Scrolled to the row itself, the header
    // would cover it.
    EXPECT_EQ(table.contentOffset().y, table.rectForRowAtIndexPath({ 2, 0 }).minY() - 30);
}

TEST_F(SpecialPage, CutsLongTypeBarNamesAndTagTitlesWithAnEllipsisClearOfTheirBorders)
{
    const std::string longName = "报名：城市更新老街巷改造意见征集";
    auto page = open();
    // The tile titles use the name three times over, since a tile holds several lines where a bar
    // button holds one.
    answer(topicWith({ blockOf(2, 3, longName + longName + longName), blockOf(1, 1, longName) }));
    auto button = std::dynamic_pointer_cast<ui::Button>(page->typesView->viewWithTag(100));
    ASSERT_TRUE(button);
    button->layoutIfNeeded();
    const auto& title = *button->titleLabel();
    // Cut at its end, 5 pt clear of the border on either side.
    EXPECT_EQ(title.frame().minX(), 5);
    // The button is 70 wide and the inset 5, so the title ends at 65 and gets 60 points.
    EXPECT_EQ(title.frame().maxX(), 65);
    // Makes sure that the name is really longer than its space; otherwise the truncation mode
    // would prove nothing.
    EXPECT_GT(title.sizeThatFits({}).width, title.frame().width());
    EXPECT_EQ(title.lineBreakMode(), ui::LineBreakMode::TruncatingTail);

    auto& table = *page->tableView;
    auto tags = std::dynamic_pointer_cast<ColorBlockCell>(page->tableView_cellForRowAtIndexPath(table, { 1, 0 }));
    ASSERT_TRUE(tags);
    for (int tag = ColorBlockCell::kTitleTag; tag < ColorBlockCell::kTitleTag + 3; ++tag) {
        auto label = std::dynamic_pointer_cast<ui::Label>(tags->contentView()->viewWithTag(tag));
        ASSERT_TRUE(label) << tag;
        // More than the lines its tile holds: the last ends with "…".
        EXPECT_GT(ui::TextMeasurer::current().heightOfText(label->text(), label->font(), label->frame().width()),
            label->frame().height())
            << tag;
        // Zero lines means as many as the frame holds, and the mode then puts the ellipsis at the
        // end of the last of them.
        EXPECT_EQ(label->numberOfLines(), 0) << tag;
        EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::TruncatingTail) << tag;
    }
}

// A name that fits its button shows whole: the insets that keep a cut name clear of the border do
// not cut it.
TEST_F(SpecialPage, ATypeBarNameThatFitsItsButtonShowsWhole)
{
    auto page = open();
    answer(topicWith({ blockOf(2, 3, "改造时间线"), blockOf(1, 1, "报名：城市观察员") }));
    for (int tag : { 100, 101 }) {
        auto button = std::dynamic_pointer_cast<ui::Button>(page->typesView->viewWithTag(tag));
        ASSERT_TRUE(button) << tag;
        button->layoutIfNeeded();
    }
    const auto& fits = *std::dynamic_pointer_cast<ui::Button>(page->typesView->viewWithTag(100))->titleLabel();
    const double measured = ui::TextMeasurer::current().widthOfLine("改造时间线", ui::Font::systemFont(13));
    // States the premise of the case: five characters of 13 points are 65 wide, more than the 60
    // between the insets but less than the button's 70. Insets applied regardless would cut this
    // name.
    EXPECT_EQ(measured, 65);
    EXPECT_GE(fits.frame().width(), measured);
    EXPECT_GE(fits.frame().minX(), 0);
    EXPECT_LE(fits.frame().maxX(), 70);
    // The longer name is still cut 5 pt clear of the border.
    const auto& cut = *std::dynamic_pointer_cast<ui::Button>(page->typesView->viewWithTag(101))->titleLabel();
    EXPECT_EQ(cut.frame().minX(), 5);
    EXPECT_EQ(cut.frame().maxX(), 65);
}

// A tag title shows in as many lines as its tile holds: three lines of bold 15 pt in a 66-pt
// frame show it whole.
TEST_F(SpecialPage, ATagTitleTakesEveryLineItsTileHolds)
{
    // Chosen so that, with the added "0", it needs exactly three lines in the tile; the check of
    // the needed height below guards that.
    const std::string name = "小清河沿岸种下万株树苗 新增十公里滨河绿";
    auto page = open();
    answer(topicWith({ blockOf(2, 4, name), blockOf(1, 1, "报道") }));
    auto& table = *page->tableView;
    auto tags = std::dynamic_pointer_cast<ColorBlockCell>(page->tableView_cellForRowAtIndexPath(table, { 1, 0 }));
    ASSERT_TRUE(tags);
    auto label = std::dynamic_pointer_cast<ui::Label>(tags->contentView()->viewWithTag(ColorBlockCell::kTitleTag));
    ASSERT_TRUE(label);
    ASSERT_EQ(label->text(), name + "0");
    auto& measurer = ui::TextMeasurer::current();
    const double needed = measurer.heightOfText(label->text(), label->font(), label->frame().width());
    EXPECT_EQ(needed, 3 * measurer.lineHeight(label->font()));
    // The height that can be seen: the frame's when the lines are unlimited, otherwise the smaller
    // of the frame and the allowed lines. With a limit of two lines the three needed ones would
    // not fit.
    const double shown = label->numberOfLines() == 0 ? label->frame().height()
                                                     : std::min(label->frame().height(), label->numberOfLines() * measurer.lineHeight(label->font()));
    EXPECT_LE(needed, shown);
}

TEST_F(SpecialPage, TilesAndColourTagsOpenTheItemsTheyShow)
{
    auto page = open();
    answer(topicWith({ blockOf(5, 3, "图片", 3000), blockOf(2, 3, "关注", 4000) }));
    auto& table = *page->tableView;
    auto grid = page->tableView_cellForRowAtIndexPath(table, { 1, 0 });
    // A tile's tag is its section times 500 plus its index: 502 is the third tile of section 1,
    // which shows item 3002.
    auto tile = std::dynamic_pointer_cast<ui::Button>(grid->contentView()->viewWithTag(1 * 500 + 2));
    ASSERT_TRUE(tile);
    tile->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1);
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->inputs.strId, "3002");
    back();

    // The colour tags are tapped by touch, so their row has to be on screen. The cell is then
    // taken from the table itself, because a cell asked from the page would not be the one in the
    // window.
    table.scrollToRowAtIndexPath({ 2, 0 }, ui::TableViewScrollPosition::Top, false);
    table.layoutIfNeeded();
    auto tags = std::dynamic_pointer_cast<ColorBlockCell>(table.cellForRowAtIndexPath({ 2, 0 }));
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->reuseIdentifier(), "BlockCell3");
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(table, { 2, 0 }), 175);
    // The tag of the second tile, which must open 4001; the first item of the block is 4000.
    auto second = tags->contentView()->viewWithTag(302);
    ASSERT_TRUE(second);
    tapView(*second);
    process.advance(1);
    article = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->inputs.strId, "4001");
}

// The login opens with the page as its delegate, and the page remembers why it asked, so it can go
// on when the login reports back.
TEST_F(SpecialPage, NeedLoginOpensTheLoginForThePageAndReloadsAfterALogin)
{
    auto page = open();
    answer(gateOf("need_login"));
    auto login = std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->delegate.lock(), page);
    // Type 3 stands for loading the topic again. The other tests meet 1 for a like, 2 for a reply
    // and -1 for nothing waiting.
    EXPECT_EQ(page->gotoLoginType(), 3);

    // Backing out leaves the page, empty.
    back();
    EXPECT_EQ(navigation->topViewController(), page);
    // The gate's reply held no topic, and backing out of the login does not start another request.
    EXPECT_EQ(page->tableView->numberOfSections(), 0);

    // A login sends the topic again.
    const size_t sent = fake().requests().size();
    // Reported as the login would do it, with no need to fill in the login screen.
    page->succesChangeAccount();
    ASSERT_EQ(fake().requests().size(), sent + 1);
    answer(topicWith({ blockOf(1, 2, "报道") }));
    EXPECT_EQ(page->tableView->numberOfSections(), 2);
    EXPECT_TRUE(page->isLogin);
}

// A pull-down that met a gate must end: the next pull loads again.
TEST_F(SpecialPage, APullDownThatMeetsAGateEnds)
{
    auto page = open();
    answer(topicWith({ blockOf(1, 2, "报道") }));
    // The order counts: backing out of no_rights also closes the topic page, so no round may
    // follow it.
    for (const char* level : { "need_login", "no_rights" }) {
        page->rivoRefreshTableHeaderDidTriggerRefresh(0);
        // Stays set until the reply arrives. If the gate left it set, the next pull would be taken
        // for one that is still running.
        EXPECT_TRUE(page->reloading);
        answer(gateOf(level));
        EXPECT_FALSE(page->reloading) << level;
        back();
    }
}

// A reader without the rights has nothing to see on this page, so leaving the information form
// unfinished must not strand him there.
TEST_F(SpecialPage, NoRightsBackedOutClosesThePageWithoutAnimation)
{
    auto page = open();
    answer(gateOf("no_rights"));
    ASSERT_TRUE(std::dynamic_pointer_cast<AddInfoViewController>(navigation->topViewController()));
    navigation->pops.clear();
    back();
    // Two pops: the test's own from back, then the one the page makes when it appears again. Both
    // are unanimated, so the reader sees a single step back.
    EXPECT_EQ(navigation->pops, (std::vector<bool> { false, false }));
    EXPECT_NE(navigation->topViewController(), page);
}

TEST_F(SpecialPage, NoRightsCompletedShowsTheTopicAndLaterReturnsKeepThePage)
{
    auto page = open();
    answer(gateOf("no_rights"));
    // Set before going back, because the page looks at it when it appears again and decides
    // between loading and closing.
    AppState::shared().setInfoCommit(true);
    back();
    EXPECT_EQ(navigation->topViewController(), page);
    // Answers the request the page sent on its return.
    answer(topicWith({ blockOf(1, 2, "报道") }));
    EXPECT_EQ(page->tableView->numberOfSections(), 2);

    // Covering and uncovering the page once more shows that the gate was forgotten after its first
    // use; a leftover mark would close the page here.
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    process.runUntilIdle();
    back();
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(SpecialPage, AFailureShowsTheRequestsTextAndATapRetries)
{
    auto page = open();
    ASSERT_TRUE(fake().failLatest(net::UrlError::NotConnectedToInternet));
    process.runUntilIdle();
    ASSERT_TRUE(page->waitesr);
    EXPECT_EQ(page->waitesr->errLabel()->text(), "抱歉，无法与服务端连接");
    // The waiting view may be gone or merely detached; either way it must not cover the error.
    EXPECT_FALSE(page->waitview && page->waitview->superview());

    const size_t sent = fake().requests().size();
    // The retry is sent and the error view removed at once, before any answer has come.
    tapView(*page->waitesr);
    EXPECT_EQ(fake().requests().size(), sent + 1);
    EXPECT_FALSE(page->waitesr);
    answer(topicWith({ blockOf(1, 2, "报道") }));
    EXPECT_EQ(page->tableView->numberOfSections(), 2);
}

// Loads a filled topic first and an empty one after it, since rows left over from the first reply
// are what could shine through under the tip.
TEST_F(SpecialPage, ATopicWithoutBlocksShowsTheTipOverNoStaleRows)
{
    auto page = open();
    answer(topicWith({ blockOf(1, 3, "报道"), blockOf(1, 2, "评论") }));
    ASSERT_EQ(page->tableView->numberOfSections(), 3);
    page->getData();
    answer(topicWith(nlohmann::json::array()));
    // The banner's section remains, because this reply has a title.
    EXPECT_EQ(page->tableView->numberOfSections(), 1);
    ASSERT_TRUE(page->expectionView);
    EXPECT_TRUE(page->expectionView->superview());
    EXPECT_EQ(page->expectionView->errLabel()->text(), "没有相关数据，抱歉");
    page->tableView->layoutIfNeeded();
    // Looks at the cells on screen as well, as the section count alone would not reveal news rows
    // that were still drawn.
    for (const auto& cell : page->tableView->visibleCells())
        EXPECT_FALSE(std::dynamic_pointer_cast<HomeCell>(cell));
}

TEST_F(SpecialPage, CastsATopicVoteByTouchAndShowsItsResults)
{
    nlohmann::json options = nlohmann::json::array();
    // The opid is one more than the index, so option button 2 must send "3". The counts 0, 1 and 2
    // add up to the sum of 3 given below.
    for (int i = 0; i < 3; ++i)
        options.push_back({ { "opid", std::to_string(i + 1) }, { "name", "选项" + std::to_string(i) }, { "num", i } });
    // One vote for each way a row is chosen: the template "vote", the template "pk", and an
    // unknown one, which falls back to an ordinary news row.
    nlohmann::json votes = { { "name", "投票" }, { "style", 8 },
        { "data", { { { "title", "多选" }, { "voteid", "v7" }, { "type", "1" }, { "tpl", "vote" }, { "sum", 3 }, { "open", 1 }, { "item", options } },
                      { { "title", "PK" }, { "voteid", "v8" }, { "type", "0" }, { "tpl", "pk" }, { "sum", 0 }, { "open", 1 },
                          { "item", { options[0], options[1] } } },
                      { { "title", "其他" }, { "voteid", "v9" }, { "tpl", "survey" }, { "func", "news" }, { "funcstr", "1" } } } } };
    auto page = open();
    answer(topicWith({ votes }));
    auto& table = *page->tableView;
    table.scrollToRowAtIndexPath({ 1, 0 }, ui::TableViewScrollPosition::Top, false);
    process.runUntilIdle();
    auto cell = std::dynamic_pointer_cast<VoteCommonCell>(table.cellForRowAtIndexPath({ 1, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(std::dynamic_pointer_cast<VotePKCell>(page->tableView_cellForRowAtIndexPath(table, { 1, 1 })));
    EXPECT_TRUE(std::dynamic_pointer_cast<HomeCell>(page->tableView_cellForRowAtIndexPath(table, { 1, 2 })));

    // Pressed by real touches, which is why the row was scrolled into view.
    tapView(*cell->optionButton(2));
    tapView(*cell->commitButton());
    EXPECT_EQ(fake().last().url, "http://127.0.0.1:8080/news.php?m=vote&act=save");
    EXPECT_EQ(fake().last().field("opid"), "3");
    answer(R"({"status":"success","msgcode":"vote_success","msg":"投票成功"})");
    // Fetched again, since the row may have a different cell once it shows the result.
    cell = std::dynamic_pointer_cast<VoteCommonCell>(table.cellForRowAtIndexPath({ 1, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->commitButton());
    // The sum of 3 from the reply plus the vote just cast; no new topic was loaded.
    EXPECT_EQ(cell->voteSumLabel->text(), "4票");
    // Remembered in the database under the voteid, beyond this page's own state.
    EXPECT_TRUE(DataBaseOperations::shareInst().isInfoHasBeenVote("v7"));
}

// A title or intro past what a row shows is cut with "…" where its row's height was measured,
// and its label shows that cut text, as high as it is: before a vote, after it, and in the
// timeline and the enrolment form alike.
TEST_F(SpecialPage, LongTextsShowWhatTheirRowsWereMeasuredForBeforeAndAfterAVote)
{
    // Plain ASCII, so a character is one byte and substr cuts at the same place as a limit counted
    // in characters.
    const std::string longText(TextBounds::kRowTextCharacters + 100, 'a');
    const std::string shown = longText.substr(0, TextBounds::kRowTextCharacters) + "…";
    nlohmann::json options = nlohmann::json::array();
    for (int i = 0; i < 2; ++i)
        options.push_back({ { "opid", std::to_string(i + 1) }, { "name", "选项" + std::to_string(i) }, { "num", i } });
    nlohmann::json votes = { { "name", "投票" }, { "style", 8 },
        { "data", { { { "title", longText }, { "voteid", "v7" }, { "type", "0" }, { "tpl", "vote" }, { "sum", 1 }, { "open", 1 }, { "item", options } } } } };
    nlohmann::json timeline = { { "name", "时间线" }, { "style", 7 },
        { "data", { { { "title", longText }, { "func", "news" }, { "funcstr", "2001" } } } } };
    nlohmann::json fields = nlohmann::json::array({ { { "t", "text" }, { "n", "姓名" }, { "i", "uname" }, { "v", "" } } });
    nlohmann::json enrolment = { { "name", "报名" }, { "style", 9 }, { "intro", longText }, { "data", fields } };
    auto page = open();
    answer(topicWith({ votes, timeline, enrolment }));
    auto& table = *page->tableView;
    auto& measurer = ui::TextMeasurer::current();
    // Scrolls first and takes the table's own cell, because the heights compared below are those
    // laid out in the table.
    auto rowAt = [&](ui::IndexPath at) {
        table.scrollToRowAtIndexPath(at, ui::TableViewScrollPosition::Top, false);
        process.runUntilIdle();
        return table.cellForRowAtIndexPath(at);
    };
    // The label is one point higher than its measured text, which is why the row heights below
    // subtract 1 from the label's height.
    auto expectShownWhole = [&](const std::shared_ptr<ui::Label>& label, const ui::Font& font, double width) {
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), shown);
        EXPECT_DOUBLE_EQ(label->frame().height(), measurer.heightOfText(shown, font, width) + 1);
    };

    auto vote = std::dynamic_pointer_cast<VoteCommonCell>(rowAt({ 1, 0 }));
    ASSERT_TRUE(vote);
    expectShownWhole(vote->titleLabel, ui::Font::systemFont(17), 213);
    // The measured title plus 197 points for the rest of the row while voting is still possible.
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({ 1, 0 }).height(), vote->titleLabel->frame().height() - 1 + 100 + 41 + 56);
    // The row is taller than the window: its buttons are pressed as their taps would.
    vote->singleAction(0);
    vote->commit();
    answer(R"({"status":"success","msgcode":"vote_success","msg":"投票成功"})");
    vote = std::dynamic_pointer_cast<VoteCommonCell>(table.cellForRowAtIndexPath({ 1, 0 }));
    ASSERT_TRUE(vote);
    EXPECT_FALSE(vote->commitButton());
    // One vote from the reply and the one just cast.
    EXPECT_EQ(vote->voteSumLabel->text(), "2票");
    expectShownWhole(vote->titleLabel, ui::Font::systemFont(17), 213);
    // Without the commit button the rest is 145 points, 52 less than before. The title's share
    // must stay the same, or the text would jump or be cut after a vote.
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({ 1, 0 }).height(), vote->titleLabel->frame().height() - 1 + 100 + 45);
    // The cell must have followed the row's new height, not only the table's arithmetic.
    EXPECT_DOUBLE_EQ(vote->frame().height(), table.rectForRowAtIndexPath({ 1, 0 }).height());

    auto step = std::dynamic_pointer_cast<SubjectTimelineTableViewCell>(rowAt({ 2, 0 }));
    ASSERT_TRUE(step);
    expectShownWhole(step->titleLabel, ui::Font::boldSystemFont(16), 320 - 68);

    // Brings the form's row on screen, after which the page has its form view to ask for.
    rowAt({ 3, 0 });
    ASSERT_TRUE(page->enrollForm());
    std::shared_ptr<ui::Label> intro;
    // The intro is the first label among the form's subviews, so the search stops there; the
    // labels of the fields may come after it.
    for (const auto& view : page->enrollForm()->subviews()) {
        if ((intro = std::dynamic_pointer_cast<ui::Label>(view)))
            break;
    }
    expectShownWhole(intro, ui::Font::systemFont(15), 294);
}

// A like that needs a login is kept, sent when the login reports success, and shown when the
// server confirms it.
TEST_F(SpecialPage, ALoggedOutLikeLogsInFirstThenGoesAtOnceAndRisesAsPlusOne)
{
    auto page = openWithComments(false);
    commentRow(*page, 0)->zanButton->sendActions(ui::ControlEvent::TouchUpInside);
    process.runUntilIdle();
    auto login = std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->delegate.lock(), page);
    EXPECT_EQ(page->gotoLoginType(), 1);
    EXPECT_EQ(sentTo("m=comment_remark"), 0u);

    // State and report are separate steps: the first makes the app logged in, the second tells the
    // page to go on with what waited.
    logIn();
    page->succesChangeAccount();
    EXPECT_EQ(page->gotoLoginType(), -1);
    // Sent straight away, while the login screen is still on top; the page does not wait until it
    // appears again.
    ASSERT_EQ(sentTo("m=comment_remark"), 1u);
    EXPECT_EQ(fake().last().field("comment_data_id"), "z1");
    back();
    // A second tap while the like is on its way sends nothing.
    commentRow(*page, 0)->zanButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(sentTo("m=comment_remark"), 1u);

    answer(R"({"status":"success","msg":"点赞成功"})");
    EXPECT_EQ(commentOf(*page, 0)->is_support, 1);
    // Counted up on the page from 5, since the reply carries no number. The value is kept as text.
    EXPECT_EQ(commentOf(*page, 0)->support, "6");
    // Holds the ids of the comments whose like is on its way. An id left behind would block every
    // later tap on that comment.
    EXPECT_TRUE(page->zanArray().empty());
    bool plusOne = false;
    // The "+1" is a label added to the table itself and not to a cell, so it is looked for among
    // the table's subviews.
    for (const auto& view : page->tableView->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view))
            plusOne = plusOne || label->text() == "+1";
    EXPECT_TRUE(plusOne);
    // Liked and logged in: nothing more.
    commentRow(*page, 0)->zanButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(sentTo("m=comment_remark"), 1u);
}

// Covers the ways a like can end without being counted here. Each one has to release its comment,
// but only an acknowledged like may mark it as liked.
TEST_F(SpecialPage, ALikeAlreadyCountedOrLostLeavesTheCommentFreeAsItShould)
{
    auto page = openWithComments(true);
    auto like = [&](int row) {
        commentRow(*page, row)->zanButton->sendActions(ui::ControlEvent::TouchUpInside);
        process.runUntilIdle();
    };
    // "had_remark": liked, no "+1", the count kept.
    like(0);
    answer(R"({"status":"had_remark","msg":"您已经赞过了"})");
    EXPECT_EQ(commentOf(*page, 0)->is_support, 1);
    // The server had counted this reader earlier, so adding one more would show a number that is
    // too high.
    EXPECT_EQ(commentOf(*page, 0)->support, "5");
    for (const auto& view : page->tableView->subviews()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) {
            EXPECT_NE(label->text(), "+1");
        }
    }

    // A like lost in transfer frees its comment: the next tap sends again.
    like(1);
    ASSERT_TRUE(fake().failLatest(-1001));
    process.runUntilIdle();
    EXPECT_TRUE(page->zanArray().empty());
    like(1);
    // One like of the first comment and two of the second, the lost one and its repetition.
    EXPECT_EQ(sentTo("m=comment_remark"), 3u);
    // A like replaced by a like of another comment frees it too.
    like(2);
    // The second comment's like was still waiting when the third one's was sent. Its id is gone
    // from the list, so tapping it again sends the fifth request.
    EXPECT_EQ(page->zanArray(), std::vector<std::string> { "z3" });
    like(1);
    EXPECT_EQ(sentTo("m=comment_remark"), 5u);
    // Another status shows its "msg".
    answer(R"({"status":"error","msg":"操作太频繁"})");
    EXPECT_EQ(noticeText(), "操作太频繁");
    // The refused comment is not marked, so the reader can try again.
    EXPECT_EQ(commentOf(*page, 1)->is_support, 0);
}

// The reply to a like can arrive after the rows have changed. It must find its comment by id,
// since the row it was sent from may show another one by then.
TEST_F(SpecialPage, ALikeReplyAfterAReloadFindsItsCommentByItsId)
{
    auto page = openWithComments(true);
    commentRow(*page, 2)->zanButton->sendActions(ui::ControlEvent::TouchUpInside);
    // Remembered because the reload below becomes the latest request and answer would settle that
    // one instead.
    const size_t like = fake().requests().size() - 1;
    page->getData();
    nlohmann::json reordered = commentsBlock();
    // Exchanges the first and third comments, so z3 moves from row 2 to row 0 and z1 takes its old
    // place.
    std::swap(reordered["data"][0], reordered["data"][2]);
    answer(topicWith({ itemsBlock(), reordered }));
    ASSERT_TRUE(fake().respondTo(like, 200, R"({"status":"success"})"));
    process.runUntilIdle();
    EXPECT_EQ(commentOf(*page, 0)->sortid, "z3");
    EXPECT_EQ(commentOf(*page, 0)->is_support, 1);
    // The old row now shows z1, which nobody liked.
    EXPECT_EQ(commentOf(*page, 2)->is_support, 0);
}

TEST_F(SpecialPage, AReplyToAQuotedCommentNamesItAndPostsItsId)
{
    auto page = openWithComments(true);
    auto row = commentRow(*page, 1);
    // Section 2, row 1 in the same scheme as the like button, but counted from 120000 instead of
    // 110000.
    EXPECT_EQ(row->preCommentButton->tag(), 122001);
    row->preCommentButton->sendActions(ui::ControlEvent::TouchUpInside);
    // The panel slides in, so time has to pass before it counts as open.
    process.advance(1.0);
    auto host = page->panelHost();
    ASSERT_TRUE(host && host->isOpen());
    auto panel = host->panel();
    EXPECT_EQ(panel->tipsLabel()->text(), "回复：老街坊");
    panel->commentTextView()->setText("说得对");
    panel->sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
    process.runUntilIdle();
    const auto& sent = fake().last();
    EXPECT_EQ(sent.url, "http://127.0.0.1:8080/kavu/news.php?m=comment&act=add");
    // The post names the topic as newsid with func "zt", and the quoted comment z9, not the row's
    // own z2, as the one replied to.
    const std::pair<const char*, const char*> fields[] = { { "newsid", "3001" }, { "func", "zt" }, { "content", "说得对" },
        { "pre_comment", "z9" }, { "username", "小明" }, { "userid", "42" } };
    for (const auto& [name, value] : fields)
        EXPECT_EQ(sent.field(name), value) << name;
    answer(R"({"status":"success","msg":"评论成功"})");
    EXPECT_EQ(noticeText(), "评论成功");
    // Emptied after success only; a refused or lost post keeps its text, as the next test shows.
    EXPECT_EQ(panel->commentTextView()->text(), "");
}

TEST_F(SpecialPage, TheDraftStaysForItsTargetAndAFailedPostTellsWhy)
{
    auto page = openWithComments(true);
    // A row tap on a short comment replies to it.
    tapRow(*page, 2, 0);
    // The same panel object serves the whole test, so what it keeps or drops between openings can
    // be read from it.
    auto panel = page->panelHost()->panel();
    EXPECT_EQ(panel->tipsLabel()->text(), "回复：城市观察");
    panel->commentTextView()->setText("草稿");
    page->close(*panel);
    process.advance(1.0);
    tapRow(*page, 2, 0);
    // Opened again for the same comment, the draft is still there.
    EXPECT_EQ(panel->commentTextView()->text(), "草稿");
    page->close(*panel);
    process.advance(1.0);
    tapRow(*page, 2, 1);
    // Another comment starts empty, so that a text meant for one reader is not sent to another.
    EXPECT_EQ(panel->commentTextView()->text(), "");

    // A refused or lost post tells its reason after the panel closed; the text stays.
    testsupport::expectPostFailuresTellTheirOwnReason(process, *window, [&] {
        panel->commentTextView()->setText("再说一遍");
        // Calls the delegate method the send button leads to, once for each kind of failure the
        // helper plays.
        page->writeComment_comment(*panel, "再说一遍");
    });
    EXPECT_EQ(panel->commentTextView()->text(), "再说一遍");
}

TEST_F(SpecialPage, APostOfAReaderNotLoggedInCarriesNoUser)
{
    auto page = openWithComments(false);
    page->sendComment("路过");
    // The user fields are sent empty and not left out, and so is pre_comment, because this comment
    // replies to nobody.
    EXPECT_EQ(fake().last().field("username"), "");
    EXPECT_EQ(fake().last().field("userid"), "");
    EXPECT_EQ(fake().last().field("pre_comment"), "");
    EXPECT_EQ(fake().last().field("newsid"), "3001");
}

// What asked for the login is kept as a type and carried out once; a later report, good or bad,
// must not bring it back.
TEST_F(SpecialPage, ALoginResumesWhatAskedForItOnce)
{
    auto page = openWithComments(false);
    EXPECT_EQ(page->gotoLoginType(), -1);
    // 2: the panel for the quoted comment chosen before the login.
    commentRow(*page, 1)->preCommentButton->sendActions(ui::ControlEvent::TouchUpInside);
    process.runUntilIdle();
    EXPECT_EQ(page->gotoLoginType(), 2);
    // The panel is not even created before the login, so a reader cannot type a text that could
    // not be sent.
    EXPECT_FALSE(page->panelHost());
    logIn();
    page->succesChangeAccount();
    // Unlike a waiting like, the panel waits until the page is on top again; the login screen
    // would hide it.
    back();
    ASSERT_TRUE(page->panelHost() && page->panelHost()->isOpen());
    EXPECT_EQ(page->panelHost()->panel()->tipsLabel()->text(), "回复：老街坊");
    EXPECT_EQ(page->gotoLoginType(), -1);
    // A second report resumes nothing.
    const size_t sent = fake().requests().size();
    // Nothing is waiting any more, so the report causes no request.
    page->succesChangeAccount();
    EXPECT_EQ(fake().requests().size(), sent);
    // A failure report forgets what waited.
    page->isLogin = false;
    page->close(*page->panelHost()->panel());
    // The page goes by its own isLogin, cleared just above: LoginedController still holds the
    // login made earlier, and yet this tap asks for one.
    commentRow(*page, 0)->zanButton->sendActions(ui::ControlEvent::TouchUpInside);
    process.runUntilIdle();
    EXPECT_EQ(page->gotoLoginType(), 1);
    page->faildChangeAccount();
    EXPECT_EQ(page->gotoLoginType(), -1);
}

TEST_F(SpecialPage, ThePanelFollowsTheKeyboardOnlyWhileItIsOpenOnThePage)
{
    auto page = openWithComments(true);
    tapRow(*page, 2, 0);
    process.advance(1.0);
    auto host = page->panelHost();
    ASSERT_TRUE(host->isOpen());
    // Covering the page closes the panel, as it would otherwise still be up on return.
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    process.advance(1.0);
    EXPECT_FALSE(host->isOpen());
    const double y = host->panel()->frame().minY();
    EXPECT_EQ(y, host->positions().hidden());
    // Posted to the centre that everything in the process shares. The keyboard may belong to
    // another screen by now, so the hidden panel must stay where it is.
    base::NotificationCenter::defaultCenter().post(ui::KeyboardWillShowNotification);
    base::NotificationCenter::defaultCenter().post(ui::KeyboardWillHideNotification);
    process.advance(1.0);
    EXPECT_EQ(host->panel()->frame().minY(), y);
}

TEST_F(SpecialPage, RowTapsOpenMarkOrIgnoreByWhatTheRowHolds)
{
    auto page = openWithComments(true);
    auto& table = *page->tableView;
    // An "ad" opens nothing and is not marked.
    tapRow(*page, 1, 2);
    EXPECT_EQ(navigation->topViewController(), page);
    // An ad is not an article, so its id must not enter the list of read items.
    EXPECT_FALSE(ReadHandler::getInstance().hasRead(2003));

    // A long comment opens whole, and a second tap replies to it.
    EXPECT_FALSE(commentOf(*page, 2)->isOpen);
    tapRow(*page, 2, 2);
    // The first tap only unfolds the comment; the panel, created on demand, does not exist until
    // the second tap.
    EXPECT_TRUE(commentOf(*page, 2)->isOpen);
    EXPECT_FALSE(page->panelHost());
    tapRow(*page, 2, 2);
    ASSERT_TRUE(page->panelHost());
    EXPECT_EQ(page->panelHost()->panel()->tipsLabel()->text(), "回复：街巷记录者");
    page->close(*page->panelHost()->panel());
    process.advance(1.0);

    // A web item opens unmarked, so that no row draws read for it.
    tapRow(*page, 1, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<CustomWebViewController>(navigation->topViewController()));
    back();
    // Read as a number, an address gives 0. Marking that would make all items without a numeric id
    // look read at once.
    EXPECT_FALSE(ReadHandler::getInstance().hasRead(0));
    auto web = std::dynamic_pointer_cast<HomeCell>(page->tableView_cellForRowAtIndexPath(table, { 1, 1 }));
    ASSERT_TRUE(web);
    EXPECT_EQ(web->titleView->textColor(), NewsCellParts::titleColor(false));

    // A news row shows read before its article opens, and the article knows its topic.
    page->tableView_didSelectRowAtIndexPath(table, { 1, 0 });
    // Checked before the process runs, to show that the mark is set within the tap itself and not
    // when the article opens.
    EXPECT_TRUE(ReadHandler::getInstance().hasRead(2001));
    process.runUntilIdle();
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->inputs.strId, "2001");
    // Tells the article that it came from a topic, and subid tells it which one.
    EXPECT_TRUE(article->inputs.fromSubject);
    EXPECT_EQ(article->inputs.subid, "3001");
    EXPECT_FALSE(article->inputs.openedFromSystemMsg);
    EXPECT_EQ(page->selectSection, 1);
    back();
    auto read = std::dynamic_pointer_cast<HomeCell>(page->tableView_cellForRowAtIndexPath(table, { 1, 0 }));
    EXPECT_EQ(read->titleView->textColor(), NewsCellParts::titleColor(true));

    // A notice opens as a system message.
    tapRow(*page, 1, 3);
    article = std::dynamic_pointer_cast<NewsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(article);
    // A notice uses the same article screen as a news item; this flag is the difference.
    EXPECT_TRUE(article->inputs.openedFromSystemMsg);
    EXPECT_EQ(article->inputs.subid, "3001");
    back();
    tapRow(*page, 1, 4);
    auto list = std::dynamic_pointer_cast<ItemlistViewController>(navigation->topViewController());
    ASSERT_TRUE(list && list->categoryEntity);
    EXPECT_EQ(list->categoryEntity->cid, "6");
}

TEST_F(SpecialPage, RowTapsOnTilesOpenNothing)
{
    auto page = open();
    // The four styles whose rows are made of tiles. Their buttons open the items, so a tap on the
    // row beside them has no single item to open.
    answer(topicWith({ blockOf(2, 3, "关注"), blockOf(4, 2, "导航"), blockOf(5, 3, "图片"), blockOf(6, 1, "视频") }));
    for (int section = 1; section <= 4; ++section) {
        tapRow(*page, section, 0);
        EXPECT_EQ(navigation->topViewController(), page) << section;
    }
}

TEST_F(SpecialPage, CountsFromTheArticleOpenedLastShowOnItsRow)
{
    auto page = openWithComments(true);
    // Opening the article makes it the one whose counts the page accepts afterwards.
    tapRow(*page, 1, 0);
    back();
    auto item = std::get<std::shared_ptr<NewsUnit>>(page->sectionArray()[0]->array[0]);
    // Row 3 holds item 2004, but it was not the one opened last, so its counts are ignored and the
    // opened item keeps its 2.
    page->reloadNewaInfoAction_goodNum_cmtNum("2004", "8", "9");
    EXPECT_EQ(item->cmtnum, "2");
    page->reloadNewaInfoAction_goodNum_cmtNum("2001", "8", "9");
    EXPECT_EQ(item->good, "8");
    EXPECT_EQ(item->cmtnum, "9");
}

TEST_F(SpecialPage, MoreOpensTheTopicsCommentPage)
{
    auto page = open();
    nlohmann::json reply = nlohmann::json::parse(topicWith({ commentsBlock() }));
    // Added by hand because topicWith has no parameter for it; the comment page shows it as the
    // topic's time.
    reply["variable"]["update"] = "1449972000";
    answer(reply.dump());
    // The rows 0 to 2 hold the three comments, so row 3 is the "more" row.
    auto more = page->tableView_cellForRowAtIndexPath(*page->tableView, { 1, 3 });
    std::shared_ptr<ui::Button> button;
    for (const auto& view : more->contentView()->subviews())
        if (auto found = std::dynamic_pointer_cast<ui::Button>(view))
            button = found;
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleLabel()->text(), "查看更多");
    button->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1.0);
    auto comments = std::dynamic_pointer_cast<NewsCommentViewController>(navigation->topViewController());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->newsid, "3001");
    // The type zt together with the topic's id makes the comment page load the comments of a
    // topic, not those of an article.
    EXPECT_EQ(comments->func, "zt");
    EXPECT_EQ(comments->collectColorIndex, 100);
    // The page hands over a unit made from the topic, with its title and time and an empty source,
    // since a topic names none.
    EXPECT_EQ(comments->ndUnit()->title, "城市更新");
    EXPECT_EQ(comments->ndUnit()->time, DataTime::getStringFromDate(base::Date { 1449972000 }));
    EXPECT_EQ(comments->ndUnit()->src, "");
    EXPECT_NE(fake().last().url.find("newsid=3001&func=zt"), std::string::npos);
}

// A link in the text must open a screen of its own and leave the text alone: web addresses in a
// web page, links of the app's own scheme by their host.
TEST_F(SpecialPage, LinksOfTheRichTextOpenByTheirSchemeAndHost)
{
    auto page = open();
    nlohmann::json text = { { "name", "编者按" }, { "style", 3 }, { "data", { { { "html", "<p>文字</p>" }, { "height", "100" } } } } };
    answer(topicWith({ text }));
    auto cell = page->tableView_cellForRowAtIndexPath(*page->tableView, { 1, 0 });
    std::shared_ptr<WebViewLabel> paragraph;
    for (const auto& view : cell->contentView()->subviews())
        if (auto found = std::dynamic_pointer_cast<WebViewLabel>(view))
            paragraph = found;
    ASSERT_TRUE(paragraph);
    process.runUntilIdle();
    // Noted before any link is followed and compared at the end; a link that loaded inside the
    // paragraph would have changed it.
    const std::string drawn = paragraph->request().url;

    // Each link from the page as it is, back to the page after it.
    auto follow = [&](const std::string& href) {
        paragraph->openLink(href);
        process.advance(1.0);
        // Read before going back, since a link that opens nothing leaves the page itself on top
        // and there is nothing to pop.
        auto top = navigation->topViewController();
        if (top != page)
            back();
        return top;
    };
    auto web = std::dynamic_pointer_cast<CustomWebViewController>(follow("https://a.example/b.html"));
    ASSERT_TRUE(web);
    EXPECT_EQ(web->showUrl, "https://a.example/b.html");
    EXPECT_EQ(web->urlType, 2);
    EXPECT_EQ(web->func, "");
    auto list = std::dynamic_pointer_cast<ItemlistViewController>(follow("nuvaloqt://watchNews?m=list&id=12"));
    ASSERT_TRUE(list && list->categoryEntity);
    EXPECT_EQ(list->categoryEntity->cid, "12");
    EXPECT_EQ(list->categoryEntity->typeName, " ");
    auto article = std::dynamic_pointer_cast<NewsDetailViewController>(follow("nuvaloqt://watchNews?m=news&id=5"));
    ASSERT_TRUE(article);
    EXPECT_EQ(article->inputs.strId, "5");
    EXPECT_EQ(article->inputs.funcString, "news");
    // Without the m that names a kind of target, and for a host that is not known, the reader
    // stays on the page.
    EXPECT_EQ(follow("nuvaloqt://watchNews"), page);
    EXPECT_EQ(follow("nuvaloqt://home"), page);
    EXPECT_TRUE(std::dynamic_pointer_cast<RegistrationViewController>(follow("nuvaloqt://register")));
    auto login = std::dynamic_pointer_cast<LoginViewController>(follow("nuvaloqt://login"));
    ASSERT_TRUE(login);
    // A login opened by a link resumes nothing, so the page does not make itself its delegate.
    EXPECT_FALSE(login->delegate.lock());
    // Nothing of these loaded in the text.
    EXPECT_EQ(paragraph->request().url, drawn);
}

TEST_F(SpecialPage, TheRightButtonSharesTheTopicAndASuccessAsksTheReward)
{
    auto share = std::make_shared<testsupport::RecordingShareClient>();
    // Installed before the page opens, so the share goes to the recorder and no real sheet
    // appears.
    process.context().install<services::ShareClient>(share);
    auto page = open();
    answer(topicWith({ blockOf(1, 1, "报道") }));
    ASSERT_FALSE(page->rightItemButton->isHidden());
    tapView(*page->rightItemButton);
    ASSERT_EQ(share->pending().size(), 1u);
    const auto& sheet = share->pending()[0];
    EXPECT_EQ(sheet.kind, services::ShareClient::Request::Kind::ShareSheet);
    EXPECT_EQ(sheet.sheetPlatforms.size(), 7u);
    EXPECT_EQ(sheet.content.title, "城市更新");
    // The text begins with a fixed label and the topic's abstract; only the beginning is compared,
    // and what follows is left open.
    EXPECT_EQ(sheet.content.text.rfind("新闻专题:摘要 ", 0), 0u);
    // No thumbnail in the reply: the server's picture.
    EXPECT_EQ(sheet.content.imageUrl, "http://127.0.0.1:8080/kavu/images/share.png");

    // A cancelled share sends and shows nothing.
    const size_t sent = fake().requests().size();
    auto result = [](int platform, services::ShareState state) {
        services::ShareResult made;
        made.platform = platform;
        made.state = state;
        return made;
    };
    // Must neither ask for the reward nor show a notice, in contrast to the successful shares
    // below.
    share->answer(result(services::ShareTypeWeixiTimeline, services::ShareState::Cancel));
    process.runUntilIdle();
    EXPECT_EQ(fake().requests().size(), sent);
    EXPECT_EQ(noticeText(), "");

    // Platform 99 has no name. The reward is still asked for, with an empty share_type instead of
    // none.
    const std::pair<int, const char*> shares[] = { { services::ShareTypeWeixiTimeline, "weixitimeline" }, { 99, "" } };
    for (const auto& [platform, name] : shares) {
        tapView(*page->rightItemButton);
        share->answer(result(platform, services::ShareState::Success));
        process.runUntilIdle();
        EXPECT_EQ(noticeText(), "分享成功");
        const auto& reward = fake().last();
        EXPECT_EQ(reward.url, "http://127.0.0.1:8080/kavu/user.php");
        EXPECT_EQ(reward.field("m"), "integral");
        EXPECT_EQ(reward.field("act"), "share");
        EXPECT_EQ(reward.field("share_type"), name);
        EXPECT_EQ(reward.field("func"), "zt");
        // Lets the notice disappear, so the next round reads its own and not the one before.
        process.advance(3.0);
    }
}

// Escape in the window closes what the reader types in before the page would go: the comment
// panel as its close does, else the form's editing as a touch beside it does.
TEST_F(SpecialPage, EscapeClosesThePanelOrEndsTheFormsEditingAndKeepsWhatWasTyped)
{
    logIn();
    nlohmann::json fields = nlohmann::json::array({ { { "t", "text" }, { "n", "姓名" }, { "i", "uname" }, { "v", "" } } });
    nlohmann::json enrolment = { { "name", "报名" }, { "style", 9 }, { "intro", "请报名" }, { "data", fields } };
    auto page = open();
    answer(topicWith({ commentsBlock(), enrolment }));
    // The result says whether the page used the key. False leaves it to the surroundings, which
    // then go back.
    EXPECT_FALSE(page->accessibilityPerformEscape()) << "nothing typed in: the page goes back";

    // The comment panel closes with its draft, and the page stays.
    tapRow(*page, 1, 0);
    auto host = page->panelHost();
    ASSERT_TRUE(host && host->isOpen());
    auto text = host->panel()->commentTextView();
    ASSERT_TRUE(text->isFirstResponder());
    text->insertText("很好");
    EXPECT_TRUE(page->accessibilityPerformEscape());
    EXPECT_FALSE(host->isOpen());
    // Closing also has to give up the focus, or typing would continue into a panel nobody sees.
    EXPECT_FALSE(text->isFirstResponder());
    process.advance(1.0);
    // The panel moves away with an animation, so its position is compared after the delay.
    EXPECT_EQ(host->panel()->frame().minY(), host->positions().hidden());
    EXPECT_EQ(text->text(), "很好");
    tapRow(*page, 1, 0);
    EXPECT_EQ(text->text(), "很好");
    page->close(*host->panel());
    process.advance(1.0);

    // A form field being edited ends its editing with its text recorded.
    auto& table = *page->tableView;
    table.scrollToRowAtIndexPath({ 2, 0 }, ui::TableViewScrollPosition::Top, false);
    process.runUntilIdle();
    table.cellForRowAtIndexPath({ 2, 0 });
    ASSERT_TRUE(page->enrollForm());
    // The form's first control belongs to its single field, the name.
    auto name = page->enrollForm()->controls().at(0).textField;
    ASSERT_TRUE(name && name->becomeFirstResponder());
    // Typed through the text field as a keyboard would do it, so the value can reach the form only
    // when the editing ends.
    name->insertText("王小明");
    EXPECT_TRUE(page->accessibilityPerformEscape());
    EXPECT_FALSE(name->isFirstResponder());
    EXPECT_EQ(name->text(), "王小明");
    const auto& values = page->enrollForm()->values().values();
    ASSERT_TRUE(values.contains("uname"));
    // Ending the editing is what records the text; without that a submission after Escape would
    // lack the name.
    EXPECT_EQ(std::get<std::string>(values.at("uname")), "王小明");
    EXPECT_FALSE(page->accessibilityPerformEscape()) << "nothing left open: the page goes back";
    // Escape itself pops nothing in any of these steps; a false result leaves going back to the
    // caller.
    EXPECT_TRUE(navigation->pops.empty());
}
