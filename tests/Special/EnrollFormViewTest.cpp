/*
 * Drives a topic page that holds an enrolment form through simulated touches, a fake network and a
 * test clock, and checks what a reader would see. The fixture pushes the page, answers its request
 * with a JSON topic and scrolls the form into view, so a test body starts with a form on screen.
 * Tests then tap by window coordinates, let the process run, and read back the form's controls,
 * its collected values and the page's frame. A test that needs other fields asks for the topic
 * again and answers it differently. Window, page and form are shared state, so each step depends
 * on the scroll position and the editing state the last one left.
 */
#include "Special/EnrollFormView.h"

#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/NewsUnit.h"
#include "Shell/App/MainStoryboard.h"
#include "Special/SpecialViewController.h"
#include "Views/ImageDeleteView.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"
#include "support/TouchDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

namespace {

// The list's section of the form: a block of one news row comes before it.
constexpr int kFormSection = 2;

// A topic of one news row, then a form of a name, four picture tiles and a checkbox (and a
// video tile, a reason's text box when asked).
std::string enrolmentTopic(bool withVideo = false, bool withReason = false)
{
    // The order here is the index that tests pass to field(): 0 the name, 1 the pictures, 2 the
    // checkbox. "i" is the key a value is stored and sent under, as in formFields().at("uname").
    // "v" depends on the type: "4" gives four tiles, "甲/乙" two choices split at the slash.
    nlohmann::json fields = nlohmann::json::array({
        { { "t", "text" }, { "n", "姓名" }, { "i", "uname" }, { "v", "" } },
        { { "t", "pic" }, { "n", "照片" }, { "i", "uppic" }, { "v", "4" } },
        { { "t", "checkbox" }, { "n", "方向" }, { "i", "ufocus" }, { "v", "甲/乙" } },
    });
    if (withVideo)
        fields.push_back({ { "t", "video" }, { "n", "视频" }, { "i", "upvideo" }, { "v", "1" } });
    // Added after the video, so the reason box is field 3 only while withVideo is false. With both
    // it would be field 4.
    if (withReason)
        fields.push_back({ { "t", "textarea" }, { "n", "说说理由" }, { "i", "ureason" }, { "v", "200" } });
    // The row lies at { 1, 0 } in the list, and a tap on it opens an article. Tests use it to tell
    // a tap that only ends the editing from one that reaches the row.
    nlohmann::json news { { "name", "报道" }, { "style", 1 },
        { "data", nlohmann::json::array({ { { "title", "老城改造" }, { "func", "news" }, { "funcstr", "2001" } } }) } };
    nlohmann::json block { { "name", "报名" }, { "style", 9 }, { "intro", "欢迎报名" }, { "data", fields } };
    // The news block has to stay before the form: kFormSection and the row { 1, 0 } both count on
    // this order.
    return nlohmann::json { { "Message", { { "messageval", "succeed" } } },
        { "variable", { { "title", "城市更新" }, { "abstract", "摘要" }, { "showtype", 1 }, { "blocks", nlohmann::json::array({ news, block }) } } } }
        .dump();
}

class EnrollPage : public ::testing::Test {
protected:
    // Leaves the plain topic loaded. A fatal failure inside answerTopic returns from that method
    // only, but googletest does not run the test body once the constructor has recorded one.
    EnrollPage()
    {
        process.transport();
        MainStoryboard::registerScenes();
        window->makeKeyAndVisible();
        navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        window->setRootViewController(navigation);
        process.runUntilIdle();
        page = std::make_shared<SpecialViewController>();
        page->newsunit = std::make_shared<NewsUnit>();
        // Set before the push, since the page asks for its topic once it is shown, and answerTopic
        // needs that request to be there.
        page->newsunit->funcstr = "3001";
        navigation->pushViewController(page, false);
        process.runUntilIdle();
        answerTopic();
    }

    // Answers the newest request, so a test that wants another topic calls page->getData() first.
    // The arguments are not remembered: a plain call brings back the form without video and
    // reason. Called from a test body, a failed assertion here ends only this method and the test
    // goes on.
    void answerTopic(bool withVideo = false, bool withReason = false)
    {
        ASSERT_TRUE(process.transport().respondLatest(200, enrolmentTopic(withVideo, withReason)));
        process.runUntilIdle();
        showForm();
    }
    void showForm()
    {
        // The form's row at the top of the list.
        auto& table = *page->tableView;
        // The row's rectangle is read from a finished layout. The inset is taken off so that the
        // row starts just below it: a row at 600 with an inset of 64 needs the offset 536, which
        // shows it 64 pt down the list.
        table.layoutIfNeeded();
        table.setContentOffset({ 0, table.rectForRowAtIndexPath({ kFormSection, 0 }).minY() - table.contentInset().top });
        table.layoutIfNeeded();
        window->layoutIfNeeded();
    }
    // Taps the point at the middle of the view, not the view itself, so the view must be on screen
    // with nothing over it. Scroll to it first, and let overlays and animations end.
    void tapOn(const ui::View& view)
    {
        window->layoutIfNeeded();
        const auto frame = view.convertRectTo(view.bounds(), nullptr);
        touch.tap({ frame.midX(), frame.midY() });
        process.runUntilIdle();
    }
    // The name field brought 420 pt down the page, where the keyboard would cover it, and
    // edited: the page moves up.
    void editTheNameLow()
    {
        auto& table = *page->tableView;
        // The row's top plus the field's middle inside the row gives the name's place in the
        // list's content. The offset then solves for 420: with the list's top at 64 and the name
        // at 700, it is 700 - 356 = 344. The list's frame is relative to the page, so this holds
        // only while the page is not already lifted.
        const double nameInList = table.rectForRowAtIndexPath({ kFormSection, 0 }).minY() + field(0).textField->frame().midY();
        table.setContentOffset({ 0, nameInList - (420 - table.frame().minY()) });
        window->layoutIfNeeded();
        tapOn(*field(0).textField);
        // tapOn only runs what is pending; the second on the clock lets the lift finish before a
        // caller reads frames.
        process.advance(1);
    }
    // Looks the controls up afresh on each call, and at() throws for an index the form lacks.
    // Don't keep the reference over a reload or a submission: after a success the form has no
    // controls at all.
    const EnrollFormView::FieldControls& field(size_t index) { return page->enrollForm()->controls().at(index); }
    // A picture picked from the library through the first empty tile.
    void pickPicture(const std::shared_ptr<ui::Image>& picture)
    {
        // The visible tile without a picture is the one that takes the next. With all four tiles
        // filled none is tapped, no sheet opens, and pickFromLibrary fails on its first assertion.
        for (const auto& tile : field(1).tiles) {
            if (!tile->isHidden() && tile->showType() == 0) {
                tapOn(*tile->actionButton());
                break;
            }
        }
        pickFromLibrary({ services::PickedMedia::Image, picture, nullptr, {}, {} });
    }
    // What the library gives through the source sheet of the tile just tapped.
    void pickFromLibrary(const services::PickedMedia& media)
    {
        // Expects the tile's tap to have opened exactly one sheet, then follows the form's own
        // path: the sheet's first button creates the picker, and the picker hands over the media.
        // An assertion that fails here stops this helper, not the calling test.
        const auto& sheets = ui::Application::shared().visibleActionSheets();
        ASSERT_EQ(sheets.size(), 1u);
        auto sheet = sheets.front();
        // No camera here: the library and "取消".
        ASSERT_EQ(sheet->numberOfButtons(), 2);
        ASSERT_EQ(sheet->buttonTitleAtIndex(0), EnrollFormView::kLibraryTitle);
        sheet->clickButtonAtIndex(0);
        process.runUntilIdle();
        auto picker = page->enrollForm()->picker();
        ASSERT_TRUE(picker);
        picker->finishPicking(media);
        process.advance(1);
    }
    // Gives an empty string when no notice is up, so a missing notice shows as a plain mismatch.
    std::string notice() const
    {
        auto shown = ui::Notice::noticeOn(*window);
        return shown ? shown->text() : "";
    }

    // Members are built in this order and destroyed in reverse, so the process exists before the
    // window and the page and outlives them. The touch driver takes the window, which therefore
    // has to stay above it.
    testsupport::TestProcess process;
    // The tests' coordinates assume this size: 160 is the middle of its width, and the heights
    // from 420 to 530 lie low enough for the keyboard to cover.
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<SpecialViewController> page;
    testsupport::TouchDriver touch { window };
};

}

TEST_F(EnrollPage, ScrollingTheListEndsTheEditingAndTheTextCounts)
{
    ASSERT_TRUE(page->enrollForm());
    auto name = field(0).textField;
    tapOn(*name);
    ASSERT_TRUE(name->isEditing());
    name->insertText("王");
    // Moving the list to the button ends the editing: the keyboard goes.
    auto& table = *page->tableView;
    // Moved by code and not by a finger, so the scrolling itself has to end the editing. It also
    // brings the submit button to where the tap below can hit it.
    table.setContentOffset({ 0, table.contentOffset().y + 120 });
    EXPECT_FALSE(name->isEditing());
    EXPECT_FALSE(ui::Keyboard::isVisible());
    tapOn(*page->enrollForm()->submitButton());
    // The name counts: the pictures are the first thing missing.
    EXPECT_EQ(notice(), "请添加要上传的照片");
    EXPECT_EQ(page->enrollForm()->values().formFields().at("uname"), "王");
}

TEST_F(EnrollPage, ADragATouchOnThePageOrARowTapEndsTheEditingAndDropsThePageBack)
{
    ASSERT_TRUE(page->enrollForm());
    auto& table = *page->tableView;
    const ui::Rect resting = page->view()->frame();
    // Takes a height in the list's content and converts it when called, so the tap lands on the
    // intended row even while the page is lifted.
    const auto tapInList = [&](double y) {
        const auto point = table.convertRectTo({ 160, y, 1, 1 }, nullptr);
        touch.tap({ point.minX(), point.minY() });
        process.runUntilIdle();
    };
    // The ways run one after another on the same form. Their positions are worked out inside the
    // lambdas, after the lift, and the name keeps growing: "王" after the first way, "王王王王" after
    // the fourth.
    const struct {
        const char* way;
        std::function<void()> end;
    } ways[] = {
        { "a drag of the list", [&] { touch.dragScrollView(table, { 0, -40 }); } },
        // The form's header: no row takes the touch, the page's view does.
        { "a touch on the page", [&] { tapInList(table.rectForRowAtIndexPath({ kFormSection, 0 }).minY() - 15); } },
        { "a tap on the news row", [&] { tapInList(table.rectForRowAtIndexPath({ 1, 0 }).midY()); } },
        { "a tap on the form's intro", [&] { tapInList(table.rectForRowAtIndexPath({ kFormSection, 0 }).minY() + 20); } },
    };
    std::string typed;
    for (const auto& way : ways) {
        editTheNameLow();
        auto name = field(0).textField;
        ASSERT_TRUE(name->isEditing()) << way.way;
        // Lifted over the keyboard, its title bar off the screen.
        ASSERT_LE(page->view()->frame().minY(), -64) << way.way;
        name->insertText("王");
        typed += "王";
        way.end();
        process.advance(1);
        EXPECT_FALSE(name->isEditing()) << way.way;
        EXPECT_FALSE(ui::Keyboard::isVisible()) << way.way;
        EXPECT_EQ(page->view()->frame(), resting) << way.way;
        EXPECT_EQ(page->enrollForm()->values().formFields().at("uname"), typed) << way.way;
        // The tap only ended the editing: the row's article did not open.
        EXPECT_EQ(navigation->topViewController(), page) << way.way;
    }
    // Without a text being edited the row opens its article.
    tapInList(table.rectForRowAtIndexPath({ 1, 0 }).midY());
    process.advance(1);
    // The same tap as the third way's now opens the article, which shows that in the loop it was
    // the editing that held the row back.
    EXPECT_NE(navigation->topViewController(), page);
}

// Lifted over the keyboard, the page shows the editor whole above it, and its list runs down to
// the keyboard: no blank band between them.
TEST_F(EnrollPage, TheLiftedPageShowsTheEditorWholeAndItsListDownToTheKeyboard)
{
    // Loads the topic with the reason box, which becomes field 3. The resting frames below are
    // taken after this, from the form under test.
    page->getData();
    answerTopic(false, true);
    auto& table = *page->tableView;
    const ui::Rect resting = page->view()->frame();
    const ui::Rect listResting = table.frame();
    const struct {
        const char* editor;
        size_t field;
        double centreY; // the editor's centre in the window before the lift
    } cases[] = {
        { "the name field, lifted a little", 0, 420 },
        { "the reason box, lifted more than the keyboard's height", 3, 470 },
        { "the reason box, lifted further", 3, 530 },
    };
    // Goes through the superview because a frame is in its superview's coordinates. The result
    // includes the page's lift, so it can be compared with the keyboard's frame.
    const auto inWindow = [](const ui::View& view) { return view.superview()->convertRectTo(view.frame(), nullptr); };
    for (const auto& c : cases) {
        const auto& controls = field(c.field);
        // A field has either a text field or a text view. The cast gives both branches of the
        // conditional one type, a reference to the view itself.
        const ui::View& editor = controls.textField ? static_cast<const ui::View&>(*controls.textField) : *controls.textView;
        const double inList = editor.convertRectTo(editor.bounds(), &table).midY();
        table.setContentOffset({ 0, inList - (c.centreY - table.frame().minY()) });
        window->layoutIfNeeded();
        // Makes sure the scroll really put the editor at the case's height; otherwise the lift
        // tested would not be the one the case names.
        ASSERT_NEAR(inWindow(editor).midY(), c.centreY, 0.5) << c.editor;
        tapOn(editor);
        process.advance(1);
        ASSERT_TRUE(ui::Keyboard::isVisible()) << c.editor;
        ASSERT_LT(page->view()->frame().minY(), resting.minY()) << c.editor;
        window->layoutIfNeeded();
        const ui::Rect keyboard = ui::Keyboard::frameIn(*window);
        const ui::Rect shown = inWindow(editor);
        const ui::Rect list = inWindow(table);
        // Once lifted, the list may begin above the screen, so the visible top is the lower of the
        // two edges. The next check does the same at the bottom with the keyboard and the list's
        // end.
        EXPECT_GE(shown.minY(), std::max(0.0, list.minY())) << c.editor;
        EXPECT_LE(shown.maxY(), std::min(keyboard.minY(), list.maxY())) << c.editor;
        // The list has to grow for a large lift. Lifted 236 pt over a 216 pt keyboard, a list that
        // kept its height and ended at the window's bottom would stop 20 pt above the keyboard.
        EXPECT_GE(list.maxY(), keyboard.minY()) << c.editor;
        // Puts the page back at rest, which the next case's offset relies on, and checks that the
        // list's extra height goes with the lift.
        page->enrollForm()->endTextEditing();
        process.advance(1);
        EXPECT_EQ(page->view()->frame(), resting) << c.editor;
        EXPECT_EQ(table.frame(), listResting) << c.editor;
    }
}

TEST_F(EnrollPage, NeverLeavesThePageLiftedWhenTheFormGoesOrThePageIsCovered)
{
    ASSERT_TRUE(page->enrollForm());
    const ui::Rect resting = page->view()->frame();
    // back runs after the checks, so the page must be down while the other screen still covers it,
    // not just on return. The reload needs no way back, as answerTopic already scrolls to the new
    // form.
    const struct {
        const char* way;
        std::function<void()> leave;
        std::function<void()> back;
    } ways[] = {
        { "the topic loaded again", [&] { page->getData(); answerTopic(); }, [] {} },
        { "another screen pushed over the page",
            [&] {
                navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
                process.runUntilIdle();
            },
            [&] {
                navigation->popViewControllerAnimated(false);
                process.runUntilIdle();
                showForm();
            } },
    };
    for (const auto& way : ways) {
        editTheNameLow();
        ASSERT_TRUE(field(0).textField->isEditing()) << way.way;
        ASSERT_LT(page->view()->frame().minY(), resting.minY()) << way.way;
        way.leave();
        process.advance(1);
        EXPECT_FALSE(ui::Keyboard::isVisible()) << way.way;
        EXPECT_EQ(page->view()->frame(), resting) << way.way;
        way.back();
    }
}

TEST_F(EnrollPage, KeepsPicturesWholeAndClosesTheGapOfADeletedOne)
{
    ASSERT_TRUE(page->enrollForm());
    std::vector<std::shared_ptr<ui::Image>> picked;
    for (double grey : { 0.1, 0.5, 0.9 }) {
        auto photo = ui::Image::filled(ui::Color(grey, grey, grey, 1), { 400, 300 });
        pickPicture(photo);
        // Keeps the pictures as the form holds them, not the ones handed in, because the
        // comparisons after the deletion are by pointer. A new picture goes to the end, hence
        // back().
        picked.push_back(page->enrollForm()->values().pictures().back());
    }
    // Not cut: a picture within the box keeps its size.
    EXPECT_EQ(picked[0]->pixelWidth(), 400);
    EXPECT_EQ(picked[0]->pixelHeight(), 300);
    // A larger one is shrunk, whole, into the box the enrolment takes.
    pickPicture(ui::Image::filled(ui::Color(0, 0, 0, 1), { 1600 * 2, 400 * 2 }));
    const auto large = page->enrollForm()->values().pictures().back();
    // 3200 by 800 is four to one, so the width takes the whole side of the box and the height a
    // quarter of it.
    EXPECT_EQ(large->pixelWidth(), int(EnrollFormView::kPictureMaxSide));
    EXPECT_EQ(large->pixelHeight(), int(EnrollFormView::kPictureMaxSide / 4));
    tapOn(*field(1).tiles[3]->deleteButton());
    // This reference is used across the next deletion too, so it relies on the form refilling its
    // tiles in place.
    const auto& tiles = field(1).tiles;
    // Three pictures in four tiles: the fourth is the empty one.
    EXPECT_EQ(tiles[3]->showType(), 0);
    EXPECT_FALSE(tiles[3]->isHidden());

    // Deleting the middle one of three moves the last forward: tile 1 shows picked[2], tile 2
    // becomes the empty one and tile 3 is hidden.
    tapOn(*tiles[1]->deleteButton());
    EXPECT_EQ(page->enrollForm()->values().pictures(), (std::vector { picked[0], picked[2] }));
    EXPECT_EQ(tiles[0]->imageView()->image(), picked[0]);
    EXPECT_EQ(tiles[1]->imageView()->image(), picked[2]);
    EXPECT_EQ(tiles[2]->showType(), 0);
    EXPECT_FALSE(tiles[2]->isHidden());
    EXPECT_TRUE(tiles[2]->deleteButton()->isHidden());
    EXPECT_TRUE(tiles[3]->isHidden());
}

// A video the enrolment would refuse is refused when it is picked, before a long upload.
TEST_F(EnrollPage, RefusesAVideoOverTheLimitWhenItIsPicked)
{
    page->getData();
    answerTopic(true);
    const auto clip = process.home() / "long.mov";
    // The temporary stream closes at the end of this statement, so the file exists, one byte long,
    // before it is resized to one byte over the limit.
    std::ofstream(clip, std::ios::binary).put('m');
    std::filesystem::resize_file(clip, EnrollSubmitter::kMaxVideoBytes + 1); // sparse: no 50 MB written
    tapOn(*field(3).tiles.at(0)->actionButton());
    pickFromLibrary({ services::PickedMedia::Movie, nullptr, nullptr, clip, {} });
    EXPECT_EQ(notice(), EnrollSubmitter::kVideoTooLargeText);
    // The refused clip leaves no trace: no value is kept and the tile can still take another
    // video.
    EXPECT_FALSE(page->enrollForm()->values().video());
    EXPECT_EQ(field(3).tiles[0]->showType(), 0);
}

TEST_F(EnrollPage, EmptiesTheFormWhenTheTopicIsLoadedAgain)
{
    ASSERT_TRUE(page->enrollForm());
    pickPicture(ui::Image::filled(ui::Color(0, 0, 0, 1), { 50, 50 }));
    tapOn(*field(2).choices[0]);
    ASSERT_TRUE(field(2).choices[0]->isSelected());
    page->getData();
    answerTopic();
    // Fetched after the reload, so that the values are those of the form now shown.
    const auto& values = page->enrollForm()->values();
    EXPECT_TRUE(values.pictures().empty());
    EXPECT_TRUE(values.formFields().empty());
    EXPECT_FALSE(field(2).choices[0]->isSelected());
    EXPECT_EQ(field(1).tiles[0]->showType(), 0);
    EXPECT_TRUE(field(1).tiles[1]->isHidden());
}

TEST_F(EnrollPage, OffersAFurtherEnrolmentAfterASuccess)
{
    ASSERT_TRUE(page->enrollForm());
    auto& table = *page->tableView;
    // Height of the open form's row, asked from the page directly. It must shrink after the
    // success and come back exactly when a further enrolment starts.
    const double open = page->tableView_heightForRowAtIndexPath(table, { kFormSection, 0 });
    tapOn(*field(0).textField);
    field(0).textField->insertText("王");
    // Ends the editing first, so the page is not left lifted for the taps that follow.
    field(0).textField->resignFirstResponder();
    tapOn(*field(2).choices[1]);
    pickPicture(ui::Image::filled(ui::Color(0, 0, 0, 1), { 50, 50 }));
    tapOn(*page->enrollForm()->submitButton());
    auto& fake = process.transport();
    // Submitting takes three requests in turn: one for the upload address, one that uploads the
    // picture and returns its id, and one that sends the fields. Each follows from the answer
    // before it, so the process must run between answers for respondLatest to find the next.
    ASSERT_TRUE(fake.respondLatest(200, R"({"status":"success","uploadapi":"http://127.0.0.1:8080/kavu/upload.php?type=enroll"})"));
    process.runUntilIdle();
    ASSERT_TRUE(fake.respondLatest(200, R"({"status":"success","aid":5})"));
    process.runUntilIdle();
    // The last request is now the form itself, still unanswered. The picture's field carries the
    // upload's "aid", 5, and the checkbox the title of the ticked choice.
    EXPECT_EQ(fake.last().field("uppic"), "5");
    EXPECT_EQ(fake.last().field("ufocus"), "乙");
    ASSERT_TRUE(fake.respondLatest(200, R"({"status":"success","msg":"报名成功"})"));
    process.runUntilIdle();
    EXPECT_EQ(notice(), "报名成功");
    EXPECT_TRUE(page->hasSign());
    const double signedHeight = page->tableView_heightForRowAtIndexPath(table, { kFormSection, 0 });
    EXPECT_LT(signedHeight, open);
    ASSERT_TRUE(page->enrollForm()->addAnotherButton());
    EXPECT_TRUE(page->enrollForm()->controls().empty());

    // The busy overlay fades out.
    process.advance(1);
    // The row's height changed with the success, so the list is scrolled again before the button
    // is tapped.
    showForm();
    tapOn(*page->enrollForm()->addAnotherButton());
    EXPECT_FALSE(page->hasSign());
    EXPECT_EQ(page->tableView_heightForRowAtIndexPath(table, { kFormSection, 0 }), open);
    EXPECT_TRUE(page->enrollForm()->values().formFields().empty());
    EXPECT_TRUE(page->enrollForm()->values().pictures().empty());
}
