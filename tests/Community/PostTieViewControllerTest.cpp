/*
 * Drives the question composer through its own views and checks what it sends, what it stores and
 * what the user sees. The fixture logs in a user, stores two categories and puts a window on
 * screen; `open` then presents a composer, which tests reach through `inside`. Sending goes to the
 * fake transport, which the test answers by hand, while cancelling may bring up a choice sheet
 * that decides what becomes of the draft. A draft lives in database rows plus picture files in a
 * folder per user, so many tests open a second composer to see what comes back. Pending work moves
 * on when the test calls `process`, so steps that animate or wait for a reply are followed by such
 * a call. The last test covers the picture files on their own.
 */
#include "Community/PostTieViewController.h"

#include "Community/ImageReaderAndWriter.h"
#include "Model/DB/SqlDatabase.h"
#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AskCatsEntity.h"
#include "Model/Entity/ImageEntity.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/PostbarDraftEntity.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/CustomWebViewController.h"
#include "Shell/App/MainStoryboard.h"
#include "Views/BadgeView.h"
#include "Views/CommonActivityView.h"
#include "Views/MultipleSelectImageController.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessContext.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/services/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/FakeCamera.h"
#include "support/FakeTransport.h"
#include "support/PostTieViewControllerTestApi.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

struct ComposerTest : ::testing::Test {
    // Must stay ahead of the other members: `fake` is bound to a reference taken from it, and
    // because members are destroyed in reverse order the window and the opener go before the
    // process does.
    testsupport::TestProcess process;
    testsupport::FakeTransport& fake = process.transport();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::ViewController> opener = std::make_shared<ui::ViewController>();

    ComposerTest()
    {
        MainStoryboard::registerScenes(); // the router presents the rules page
        logIn(42, "泉边读者");
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
        // Channel 4 is the one `open` gives to the composer. 城建 is listed first, so its id 1 is
        // the default category that tests expect.
        storeCategories("4", { { "1", "城建" }, { "2", "交通" } });
        process.runUntilIdle();
    }

    // Replaces the active users with this one, so a test can call it again midway to switch user.
    // The auth value is derived from the uid: 42 gives "token-42".
    static void logIn(int32_t uid, const std::string& nickname)
    {
        auto user = std::make_shared<LoginUnit>();
        user->uid = uid;
        user->nickname = nickname;
        user->auth = "token-" + std::to_string(uid);
        EXPECT_TRUE(LoginHttp::resetActiveUser({ user }));
        LoginedController::shareInstance().setLoginedState(true);
    }
    static void storeCategories(const std::string& cid, const std::vector<std::pair<std::string, std::string>>& categories)
    {
        auto& db = DataBaseOperations::shareInst();
        // Clearing first keeps earlier rows of the channel from mixing with the given list, whose
        // order decides the default category.
        EXPECT_TRUE(db.clearAskCatsInfoAction(cid));
        for (const auto& [catid, catname] : categories) {
            AskCatsEntity category;
            category.catid = catid;
            category.catname = catname;
            EXPECT_TRUE(db.addNewAskCatsInfoAction_cid(category, cid));
        }
    }
    // Fills in the composer before presenting it, then lets a second pass so that the presentation
    // has finished when the test touches the views. Type 0 is a question with a subject field; the
    // test with type 1 finds no such field.
    std::shared_ptr<PostTieViewController> open(int postType = 0)
    {
        auto composer = std::make_shared<PostTieViewController>();
        composer->postType = postType;
        composer->currentCid = "4";
        composer->delegate = opener;
        opener->presentViewController(composer, true);
        process.advance(1.0);
        return composer;
    }
    // The composer's views and state, which only tests reach.
    static testsupport::PostTieViewControllerTestApi inside(PostTieViewController& composer) { return testsupport::PostTieViewControllerTestApi(composer); }
    static testsupport::PostTieViewControllerTestApi inside(const std::shared_ptr<PostTieViewController>& composer) { return inside(*composer); }
    // Compares identity, so a composer counts as closed as soon as the opener presents nothing or
    // presents another controller.
    bool isOpen(const PostTieViewController& composer) const { return opener->presentedViewController().get() == &composer; }
    // Returns "(none)" when no notice is up, which keeps that case apart from a notice whose text
    // is empty. The test of a successful send relies on the difference.
    std::string notice() const
    {
        auto shown = ui::Notice::noticeOn(*window);
        return shown ? shown->text() : "(none)";
    }
    // Builds an attached photo without a library behind it. The width is the mark by which tests
    // recognise a picture after it was written and read back, for example 40 for the old one and
    // 50 for the new one. The date is set, in contrast to camera photos, which have none.
    static std::shared_ptr<ImageEntity> photo(const std::string& idName, double width = 40)
    {
        auto entity = std::make_shared<ImageEntity>();
        entity->idName = idName;
        entity->orinalImage = ui::Image::filled(ui::Color::fromRGB255(30, 120, 200), { width, 30 });
        entity->thumImage = entity->orinalImage;
        entity->isChoose = true;
        entity->dateTime = base::Date { 1449990000 };
        return entity;
    }
    // Inserts into the text already there instead of replacing it, so two calls on the same view
    // add up. Use `setText` to start from a known text.
    static void type(ui::TextView& view, const std::string& text)
    {
        view.becomeFirstResponder();
        EXPECT_TRUE(view.insertText(text));
    }
    static fs::path draftFolder(int32_t uid) { return base::Paths::documents() / std::to_string(uid); }
    // Counts the entries directly in the folder. A folder that does not exist sets `error`, the
    // loop never runs and the result is 0, so 0 does not tell an empty folder from an absent one.
    static size_t filesIn(const fs::path& folder)
    {
        std::error_code error;
        size_t count = 0;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            ++count;
        return count;
    }
    // Cancels and answers the choice sheet with the button titled `choice`.
    void cancelChoosing(PostTieViewController& composer, const std::string& choice)
    {
        inside(composer).cancelButton()->sendActions(ui::ControlEvent::TouchUpInside);
        const auto& sheets = ui::Application::shared().visibleActionSheets();
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_EQ(sheets.size(), 1u) << "a choice sheet";
        // Takes its own copy, since `sheets` refers to the application's list and that list may
        // change once a button is clicked.
        auto sheet = sheets.front();
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            if (sheet->buttonTitleAtIndex(i) == choice) {
                sheet->clickButtonAtIndex(i);
                // Lets the sheet and the composer finish closing, so the caller can open the next
                // composer at once.
                process.advance(1.0);
                return;
            }
        }
        ADD_FAILURE() << "no " << choice;
    }
    // Runs what is ready but delivers no reply: a request stays pending until the test calls
    // `respondLatest`. When a check refuses the input, no request appears.
    void send(PostTieViewController& composer)
    {
        inside(composer).postButton()->sendActions(ui::ControlEvent::TouchUpInside);
        process.runUntilIdle();
    }
};

TEST_F(ComposerTest, OpensWithTheChannelsFirstCategoryAsChipAndTheKeyboardOnTheSubject)
{
    auto composer = open();
    EXPECT_EQ(inside(composer).postButton()->title(), "发送");
    EXPECT_EQ(inside(composer).editePosition(), 0);
    EXPECT_TRUE(inside(composer).subjectTextView()->isEditing());
    EXPECT_EQ(inside(composer).keyboardHeight(), 216);
    // The text area starts at 64 and takes what the keyboard (216) and the 93 points above it
    // leave: 568 - 64 - 216 - 93 = 195, so it ends at 259.
    EXPECT_EQ(inside(composer).contentScrollView()->frame(), (ui::Rect { 0, 64, 320, 568 - 64 - 216 - 93 }));
    EXPECT_EQ(inside(composer).toolsView()->frame().minY(), 568 - 216 - 47);
    ASSERT_TRUE(inside(composer).selectThread());
    EXPECT_EQ(inside(composer).selectThread()->catid, "1");
    ASSERT_TRUE(inside(composer).threadButton() && inside(composer).threadButton()->superview());
    EXPECT_TRUE(inside(composer).topicButton()->isHidden());
    const double nameWidth = ui::TextMeasurer::current().sizeOfText("城建", ui::Font::systemFont(13), 200).width;
    // The chip starts at 568 - 216 - 85 = 267 and is 28 high, which places it between the end of
    // the text area at 259 and the tools at 305. Its width follows the measured name plus a fixed
    // 62.
    EXPECT_EQ(inside(composer).threadButton()->frame(), (ui::Rect { 16, 568 - 216 - 85, nameWidth + 62, 28 }));
}

TEST_F(ComposerTest, RemovingTheChipSendsWithoutACategoryAndChoosingAgainReusesTheChip)
{
    auto composer = open();
    // Kept from before the removal, so that the end of the test can compare it with the chip shown
    // after choosing again.
    auto chip = inside(composer).threadButton();
    auto close = chip->viewWithTag(PostTieLayout::kChipCloseTag);
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::Button>(close));
    std::static_pointer_cast<ui::Button>(close)->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(inside(composer).selectThread());
    EXPECT_FALSE(chip->superview());
    EXPECT_FALSE(inside(composer).topicButton()->isHidden());

    type(*inside(composer).subjectTextView(), "路灯不亮");
    type(*inside(composer).contentTextView(), "小区门口");
    send(*composer);
    ASSERT_EQ(fake.requests().size(), 1u);
    // The field must be absent from the request, not present with an empty value.
    EXPECT_FALSE(fake.last().field("catid"));
    // Answers the pending request with a status other than 0, the value used for success, so that
    // the same composer can be used further.
    EXPECT_TRUE(fake.respondLatest(200, R"({"status":5,"msg":"稍后再试"})"));
    process.runUntilIdle();

    auto longName = std::make_shared<AskCatsEntity>();
    longName->catid = "9";
    longName->catname = "医疗卫生与健康";
    composer->topicSelectAction(longName);
    EXPECT_EQ(inside(composer).threadButton(), chip) << "the same chip";
    EXPECT_TRUE(chip->superview());
    EXPECT_EQ(chip->title(), "医疗卫生与健康");
    // The name has seven characters. The expected width is that of the first five plus "...",
    // although `title` still returns the whole name.
    const double shortWidth = ui::TextMeasurer::current().sizeOfText("医疗卫生与...", ui::Font::systemFont(13), 200).width;
    EXPECT_EQ(chip->frame().width(), shortWidth + 62);
    // The close button keeps its left edge 28 from the chip's right edge, so it has to move
    // whenever the name changes the width.
    EXPECT_EQ(close->frame().minX(), shortWidth + 62 - 28);
}

// Type 1 has no subject view, so editing starts at position 1, the description. The request still
// carries the question field, with an empty value.
TEST_F(ComposerTest, AKindOtherThanAQuestionSendsAnEmptyQuestionWithoutSubjectChecks)
{
    auto composer = open(1);
    EXPECT_FALSE(inside(composer).subjectTextView());
    EXPECT_EQ(inside(composer).postButton()->title(), "发帖");
    EXPECT_EQ(inside(composer).editePosition(), 1);
    type(*inside(composer).contentTextView(), "回帖内容");
    send(*composer);
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.last().field("question"), "");
    EXPECT_EQ(fake.last().field("content"), "回帖内容");
}

TEST_F(ComposerTest, RefusesABlankOrLongSubjectWithItsNotice)
{
    auto composer = open();
    // The description is filled in first so that the subject is the one thing left to refuse.
    type(*inside(composer).contentTextView(), "描述");
    type(*inside(composer).subjectTextView(), "   ");
    send(*composer);
    EXPECT_EQ(notice(), "标题不能为空");
    EXPECT_TRUE(inside(composer).subjectTextView()->isEditing());
    // These letters join the three blanks already typed: 3 + 29 = 32 characters, and 28 - 32 gives
    // the -4 on the counter. With 29 letters the subject is too long whether or not the blanks
    // count.
    type(*inside(composer).subjectTextView(), std::string(29, 'a'));
    EXPECT_EQ(inside(composer).subjectCountLabel()->text(), "-4") << "the counter counts the spaces too";
    send(*composer);
    EXPECT_EQ(notice(), "标题最多为28个字符");
    EXPECT_TRUE(fake.requests().empty());
}

// Starts from a saved draft with a photo, because a successful send has three things to remove:
// the draft row, the photo rows and the picture files.
TEST_F(ComposerTest, ASuccessfulSendClosesWithTheNoticeOverTheListAndTheRestoredDraftGoes)
{
    auto first = open();
    first->multipleSelectAction({ photo("IMG_0001.JPG") });
    type(*inside(first).subjectTextView(), "草稿问题");
    cancelChoosing(*first, "保存草稿");
    ASSERT_FALSE(isOpen(*first));

    auto composer = open();
    ASSERT_TRUE(inside(composer).drafEntity());
    ASSERT_EQ(inside(composer).selectImageArray().size(), 1u);
    // The restored draft has a subject and a photo but no description, so one is added before
    // sending.
    type(*inside(composer).contentTextView(), "描述");
    send(*composer);
    EXPECT_TRUE(composer->activeView && composer->activeView->isShowing());
    EXPECT_FALSE(inside(composer).postButton()->isEnabled());
    // With a photo attached, sending takes two replies. After this first one the latest request is
    // the one that carries the question, and the composer closes once that is answered too.
    ASSERT_TRUE(fake.respondLatest(200, R"({"status":0})"));
    process.runUntilIdle();
    EXPECT_EQ(fake.last().field("question"), "草稿问题");
    ASSERT_TRUE(fake.respondLatest(200, R"({"status":0,"msg":""})"));
    process.advance(1.0);
    EXPECT_FALSE(isOpen(*composer));
    // An empty string here means that a notice is up without text; had none been shown, `notice`
    // would return "(none)".
    EXPECT_EQ(notice(), "") << "the empty message still shows, on the window";
    EXPECT_FALSE(DataBaseOperations::shareInst().getPostBarSaveInfo());
    EXPECT_TRUE(DataBaseOperations::shareInst().getPostBarAttachSaveInfo().empty());
    EXPECT_EQ(filesIn(draftFolder(42)), 0u);

    auto next = open();
    EXPECT_FALSE(inside(next).drafEntity());
    EXPECT_TRUE(inside(next).subjectTextView()->text().empty());
    EXPECT_TRUE(inside(next).selectImageArray().empty());
    ASSERT_TRUE(inside(next).selectThread());
    EXPECT_EQ(inside(next).selectThread()->catid, "1") << "the default category again";
}

TEST_F(ComposerTest, AFailedSendKeepsTheComposerAndItsDraft)
{
    auto composer = open();
    type(*inside(composer).subjectTextView(), "问题");
    type(*inside(composer).contentTextView(), "描述");
    send(*composer);
    // The HTTP status is 200 although the body is a page, so the composer has to judge the body
    // and not the status code.
    ASSERT_TRUE(fake.respondLatest(200, "<html>502</html>"));
    process.advance(1.0);
    EXPECT_TRUE(isOpen(*composer)) << "a reply that is not JSON leaves the composer open";
    // The button was disabled while sending. It has to come back, or the second attempt below
    // could not be made.
    EXPECT_TRUE(inside(composer).postButton()->isEnabled());
    EXPECT_FALSE(composer->activeView);

    send(*composer);
    // Valid JSON, but without a status. A missing status must not be read as 0, since 0 is what
    // marks success.
    ASSERT_TRUE(fake.respondLatest(200, R"({"level":"need_login","error":"请先登录"})"));
    process.advance(1.0);
    EXPECT_TRUE(isOpen(*composer)) << "a gate reply has no status: the question was not posted";
}

TEST_F(ComposerTest, CancellingWithOnlyBlanksClosesWithoutAskingAndKeepsAStoredDraft)
{
    // Written straight to the database, so no earlier composer is involved and the draft has a
    // title and nothing else.
    PostbarDraftEntity stored;
    stored.title = "旧草稿";
    ASSERT_TRUE(DataBaseOperations::shareInst().addNewPostBarSaveInfo(stored));
    auto composer = open();
    // `setText` replaces the restored title, where `type` would have added to it. Blanks and line
    // breaks in the description count as nothing entered.
    inside(composer).subjectTextView()->setText("");
    inside(composer).contentTextView()->setText(" \n ");
    // Pressed directly, because `cancelChoosing` fails unless a choice sheet appears.
    inside(composer).cancelButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(ui::Application::shared().visibleActionSheets().empty());
    process.advance(1.0);
    EXPECT_FALSE(isOpen(*composer));
    // Closing without a question leaves the stored draft as it was. Choosing 不保存 on the sheet is
    // what deletes it.
    auto kept = DataBaseOperations::shareInst().getPostBarSaveInfo();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->title, "旧草稿");
}

TEST_F(ComposerTest, SavingWithoutPhotosWritesNoPhotoRowsOrFiles)
{
    auto composer = open();
    type(*inside(composer).contentTextView(), "只有描述");
    cancelChoosing(*composer, "保存草稿");
    auto draft = DataBaseOperations::shareInst().getPostBarSaveInfo();
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->content, "只有描述");
    // The default category was never touched by the user, yet it is saved with the draft, both id
    // and name.
    EXPECT_EQ(draft->threadId, "1");
    EXPECT_EQ(draft->threadName, "城建");
    EXPECT_TRUE(DataBaseOperations::shareInst().getPostBarAttachSaveInfo().empty());
    EXPECT_EQ(filesIn(draftFolder(42)), 0u);
}

TEST_F(ComposerTest, ARestoredDraftOfTwoPhotosLessOneSavesOneRowAndOneFile)
{
    auto first = open();
    // The two widths tell the pictures apart later. The second name contains a slash, so its file
    // name has to be encoded to stay in the draft folder.
    first->multipleSelectAction({ photo("IMG_0001.JPG", 40), photo("Album/IMG_0002.JPG", 50) });
    type(*inside(first).subjectTextView(), "两张照片");
    cancelChoosing(*first, "保存草稿");
    EXPECT_EQ(filesIn(draftFolder(42)), 2u);

    auto second = open();
    ASSERT_EQ(inside(second).selectImageArray().size(), 2u);
    EXPECT_EQ(inside(second).subjectTextView()->text(), "两张照片");
    EXPECT_EQ(inside(second).editePosition(), 1) << "the keyboard goes to the description first";
    EXPECT_EQ(inside(second).selectImageArray()[1]->idName, "Album/IMG_0002.JPG");
    EXPECT_EQ(inside(second).selectImageArray()[1]->orinalImage->pixelWidth(), 50);
    EXPECT_EQ(inside(second).attachBadgeView()->badgeValue(), "2");
    // Removes IMG_0001.JPG. Saving again then has to drop that photo's row and its file as well as
    // write the remaining one.
    second->deleteAction(0);
    cancelChoosing(*second, "保存草稿");

    const auto rows = DataBaseOperations::shareInst().getPostBarAttachSaveInfo();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->idName, "Album/IMG_0002.JPG");
    EXPECT_EQ(filesIn(draftFolder(42)), 1u);

    // A photo whose file is gone is left out of the next composer.
    std::error_code error;
    // Deletes the files behind the database's back, so the photo row remains without a picture to
    // load. The text of the draft must still be restored.
    fs::remove_all(draftFolder(42), error);
    auto third = open();
    EXPECT_TRUE(inside(third).selectImageArray().empty());
    EXPECT_EQ(inside(third).subjectTextView()->text(), "两张照片");
}

// Saving a draft is all or nothing: if a picture file or a database statement fails, the earlier
// draft stays with its text, photo row and file, and nothing of the new one is left behind.
TEST_F(ComposerTest, ADraftThatCannotBeSavedKeepsTheRestoredOneWhole)
{
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    };
    // The trigger makes an insert of a draft row fail with an error from SQLite, which stands for
    // a database that cannot take the row.
    const std::string refusal = "create trigger refuse before insert on PostBarSaveInfo begin select raise(abort, 'full'); end";
    auto run = [](const std::string& sql) {
        ASSERT_TRUE(DataBaseOperations::shareInst().inDatabase([&](SqlDatabase& db) { EXPECT_TRUE(db.executeUpdate(sql)); }));
    };
    // The first case puts a folder with something in it where the new photo's file belongs, so the
    // file cannot be written. The second lets the file through and fails in the database, so a
    // file already written has to be removed again.
    const Case cases[] = {
        { "a photo file that cannot be written",
            [&] { fs::create_directories(draftFolder(42) / ImageReaderAndWriter::draftFileName(42, "IMG_0002.JPG") / "in-the-way"); },
            [&] { fs::remove_all(draftFolder(42) / ImageReaderAndWriter::draftFileName(42, "IMG_0002.JPG")); } },
        { "a statement that fails", [&] { run(refusal); }, [&] { run("drop trigger refuse"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto first = open();
        first->multipleSelectAction({ photo("IMG_0001.JPG", 40) });
        type(*inside(first).subjectTextView(), "旧草稿");
        cancelChoosing(*first, "保存草稿");

        auto second = open();
        ASSERT_EQ(inside(second).selectImageArray().size(), 1u);
        // The call sets the whole selection, so IMG_0002.JPG takes the place of the restored
        // IMG_0001.JPG.
        second->multipleSelectAction({ photo("IMG_0002.JPG", 50) });
        type(*inside(second).subjectTextView(), "新");
        // Broken only now, as the old draft had to be saved first. It is mended before the third
        // composer opens, so that composer reads and later deletes the draft undisturbed.
        c.breakIt();
        cancelChoosing(*second, "保存草稿");
        // The composer closes even though the draft could not be saved.
        EXPECT_FALSE(isOpen(*second));
        c.mendIt();

        auto third = open();
        // The second composer added 新 to this subject. Finding the old text alone, and below it
        // the width 40 and not 50, shows that nothing of the failed save got through.
        EXPECT_EQ(inside(third).subjectTextView()->text(), "旧草稿");
        ASSERT_EQ(inside(third).selectImageArray().size(), 1u);
        EXPECT_EQ(inside(third).selectImageArray()[0]->orinalImage->pixelWidth(), 40);
        EXPECT_EQ(filesIn(draftFolder(42)), 1u) << "the new draft's file is gone";
        // Both cases share one process and one user, so the draft is deleted to give the next case
        // a clean start.
        cancelChoosing(*third, "不保存");
    }
}

TEST_F(ComposerTest, NotSavingRemovesTheRestoredDraft)
{
    auto first = open();
    first->multipleSelectAction({ photo("IMG_0001.JPG") });
    cancelChoosing(*first, "保存草稿");
    auto second = open();
    cancelChoosing(*second, "不保存");
    EXPECT_FALSE(DataBaseOperations::shareInst().getPostBarSaveInfo());
    EXPECT_TRUE(DataBaseOperations::shareInst().getPostBarAttachSaveInfo().empty());
    // Stricter than `filesIn`, which would also return 0 for a folder left empty.
    EXPECT_FALSE(fs::exists(draftFolder(42)));
}

TEST_F(ComposerTest, ADraftFollowsItsUser)
{
    auto first = open();
    type(*inside(first).subjectTextView(), "四十二的问题");
    first->multipleSelectAction({ photo("IMG_0001.JPG") });
    cancelChoosing(*first, "保存草稿");

    // Switches the user while the draft of 42 is still stored. Rows and folder both go by uid, so
    // user 7 must see neither.
    logIn(7, "另一位读者");
    auto other = open();
    EXPECT_FALSE(inside(other).drafEntity());
    EXPECT_TRUE(inside(other).selectImageArray().empty());
    EXPECT_EQ(filesIn(draftFolder(7)), 0u);
    // User 7 has entered nothing, so the composer closes without a sheet and leaves the draft of
    // 42 alone.
    inside(other).cancelButton()->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1.0);

    logIn(42, "泉边读者");
    auto back = open();
    EXPECT_EQ(inside(back).subjectTextView()->text(), "四十二的问题");
    EXPECT_EQ(inside(back).selectImageArray().size(), 1u);
}

TEST_F(ComposerTest, PickerResultsRebuildTheStripTipsAndBadge)
{
    auto composer = open();
    composer->multipleSelectAction({ photo("A.JPG"), photo("B.JPG") });
    auto tiles = composer->tiles();
    ASSERT_EQ(tiles.size(), 3u);
    // Tiles are 102 apart from a start at 14, so the second one is at 14 + 102 = 116.
    EXPECT_EQ(tiles[1]->frame(), (ui::Rect { 116, 20, 90, 90 }));
    EXPECT_EQ(tiles[2]->type, 1);
    EXPECT_TRUE(tiles[2]->deleteButton->isHidden());
    EXPECT_FALSE(tiles[0]->deleteButton->isHidden());
    // Three tiles of 102 make 306, with the margins 322. That is 2 more than the screen's width of
    // 320, hence the offset of 2 when scrolled to the end.
    EXPECT_EQ(inside(composer).attachScrollView()->contentSize().width, 14 + 306 + 2);
    EXPECT_EQ(inside(composer).attachScrollView()->contentOffset().x, 2) << "scrolled to the end";
    EXPECT_EQ(inside(composer).attachTipsLabel()->text(), "已选2张，还可以添加1张");
    EXPECT_EQ(inside(composer).attachView()->frame().minY(), 568 - 170) << "the picture panel shows";
    // -1 means that neither text is being edited: the picture panel has taken the keyboard's
    // place.
    EXPECT_EQ(inside(composer).editePosition(), -1);
    EXPECT_EQ(inside(composer).attachBadgeView()->badgeValue(), "2");
    EXPECT_TRUE(inside(composer).attachBadgeView()->badge());

    // An empty result replaces the selection too, so it clears the photos instead of leaving them
    // unchanged.
    composer->multipleSelectAction({});
    tiles = composer->tiles();
    ASSERT_EQ(tiles.size(), 1u) << "only the add tile";
    EXPECT_EQ(tiles[0]->type, 1);
    EXPECT_EQ(inside(composer).attachTipsLabel()->text(), "已选0张，还可以添加3张");
    // Time passes before the check because the badge may still be showing right after the count
    // drops to 0.
    process.advance(1.0);
    EXPECT_FALSE(inside(composer).attachBadgeView()->badge()) << "the badge hides at 0";
}

TEST_F(ComposerTest, TheAddTileOpensThePickerWithTheAttachedPhotosTicked)
{
    auto composer = open();
    composer->multipleSelectAction({ photo("A.JPG") });
    // The index counts tiles, not photos. With one photo, tile 1 is the add tile, so this opens
    // the picker and not a preview.
    composer->browseAction(1);
    process.advance(1.0);
    auto picker = std::dynamic_pointer_cast<MultipleSelectImageController>(composer->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->totalCount, 3);
    ASSERT_EQ(picker->selectArray().size(), 1u);
    EXPECT_EQ(picker->selectArray()[0]->idName, "A.JPG");
}

TEST_F(ComposerTest, ThePictureStripStaysAfterAPhotosPreviewCloses)
{
    auto composer = open();
    composer->multipleSelectAction({ photo("A.JPG"), photo("B.JPG") });
    // With two photos, tile 1 is the photo B.JPG, so the same call as for the add tile opens the
    // gallery here.
    composer->browseAction(1);
    process.advance(1.0);
    auto gallery = std::dynamic_pointer_cast<PlexoPhotoScrollViewController>(composer->presentedViewController());
    ASSERT_TRUE(gallery) << "the preview opened no gallery";
    gallery->goback();
    process.advance(1.0);
    ASSERT_FALSE(composer->presentedViewController());

    // Closing the gallery must not bring back the keyboard or lay out the composer afresh: the
    // panel's top stays at 568 - 170 = 398.
    auto panel = inside(composer).attachView();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->frame().minY(), 568 - 170) << "the picture panel shows";
    const auto tiles = composer->tiles();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->type, 0);
    EXPECT_EQ(tiles[1]->type, 0);
    EXPECT_EQ(inside(composer).attachBadgeView()->badgeValue(), "2");
    EXPECT_EQ(inside(composer).editePosition(), -1) << "the keyboard stays away";
}

TEST_F(ComposerTest, ACameraPhotoIsSavedToTheAlbumAndAttachedUnderItsLibraryNameWithoutADate)
{
    auto camera = std::make_shared<testsupport::FakeCamera>();
    // Installed before the composer opens and its camera button is pressed. Without it the
    // composer reports that the device has no camera, as another test shows.
    base::ProcessContext::current().install<services::Camera>(camera);
    auto composer = open();
    inside(composer).cameraButton()->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1.0);
    auto picker = std::dynamic_pointer_cast<services::ImagePickerController>(composer->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), services::ImagePickerController::SourceType::Camera);
    picker->takePicture();
    process.advance(1.0);
    ASSERT_EQ(inside(composer).selectImageArray().size(), 1u);
    EXPECT_EQ(inside(composer).selectImageArray()[0]->idName, "IMG_0001.JPG");
    EXPECT_FALSE(inside(composer).selectImageArray()[0]->dateTime);
    EXPECT_FALSE(composer->presentedViewController()) << "the camera closed";

    cancelChoosing(*composer, "保存草稿");
    auto rows = DataBaseOperations::shareInst().getPostBarAttachSaveInfo();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0]->dateTime) << "saved with a NULL date";
    // Reads the NULL back: a missing date has to stay missing and not turn into a date of 0.
    auto restored = open();
    ASSERT_EQ(inside(restored).selectImageArray().size(), 1u);
    EXPECT_FALSE(inside(restored).selectImageArray()[0]->dateTime);
}

TEST_F(ComposerTest, TheRulesLinkPresentsThePostingRulesAsTheyAre)
{
    auto composer = open();
    inside(composer).ruleButton()->sendActions(ui::ControlEvent::TouchUpInside);
    // Looked up right after the tap, without letting time pass, so the page has to be set as
    // presented within the button's action.
    auto web = std::dynamic_pointer_cast<CustomWebViewController>(composer->presentedViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->showUrl, "http://127.0.0.1:8080/qo/2023.html");
    EXPECT_EQ(web->urlType, 3);
    EXPECT_TRUE(web->isPresent);
    EXPECT_EQ(web->func, "news");
}

// No camera is installed here, so the button must end in a notice and present nothing that would
// block the composer.
TEST_F(ComposerTest, TheCameraButtonWithoutACameraSaysSoAndLeavesTheComposerUsable)
{
    auto composer = open();
    inside(composer).cameraButton()->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1.0);
    EXPECT_EQ(notice(), "您的设备无法调用摄像头");
    EXPECT_FALSE(composer->presentedViewController()) << "no camera screen without a camera";
    ASSERT_TRUE(isOpen(*composer));

    // The composer still answers: the album opens its picker.
    inside(composer).albumButton()->sendActions(ui::ControlEvent::TouchUpInside);
    process.advance(1.0);
    EXPECT_TRUE(std::dynamic_pointer_cast<MultipleSelectImageController>(composer->presentedViewController()));
}

TEST_F(ComposerTest, TheCameraRefusesAFourthPhoto)
{
    auto composer = open();
    // Three photos are the limit. The camera has to check it as well, because hiding the add tile
    // does not keep the user from the camera button.
    composer->multipleSelectAction({ photo("A.JPG"), photo("B.JPG"), photo("C.JPG") });
    inside(composer).cameraButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(notice(), "最多选择3张照片");
    EXPECT_FALSE(composer->presentedViewController());
    EXPECT_EQ(composer->tiles().size(), 3u) << "no add tile with three photos";
}

// Runs without the composer fixture, since that logs in user 42 and this test needs the case of
// nobody logged in.
TEST(ImageReaderAndWriter, KeepsTheDraftPicturesInTheUsersFolderAndRefusesNamesThatLeaveIt)
{
    testsupport::TestProcess process;
    auto picture = ui::Image::filled(ui::Color::redColor(), { 12, 8 });
    EXPECT_TRUE(ImageReaderAndWriter::writeImageToDocument_imageName(picture, "0_A.JPG.png"));
    EXPECT_TRUE(fs::exists(base::Paths::documents() / "0" / "0_A.JPG.png")) << "nobody logged in: the folder 0";
    auto read = ImageReaderAndWriter::readImageFromDocument("0_A.JPG.png");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixelWidth(), 12);
    EXPECT_FALSE(ImageReaderAndWriter::readImageFromDocument("missing.png"));
    // The names climb to the parent folder, contain a separator, are the parent itself, or are
    // empty. Each must be refused without writing a file.
    for (const char* unsafe : { "../escape.png", "a/b.png", "..", "" })
        EXPECT_FALSE(ImageReaderAndWriter::writeImageToDocument_imageName(picture, unsafe)) << unsafe;
    EXPECT_FALSE(fs::exists(base::Paths::documents() / "escape.png"));
    EXPECT_EQ(ImageReaderAndWriter::draftFileName(42, "Album/IMG_1.JPG"), "42_Album%2FIMG_1.JPG.png");
    // The percent sign has to be encoded along with the slash. If only the slash were, "a/b" would
    // become "a%2Fb" and share a file with the photo of that name.
    EXPECT_NE(ImageReaderAndWriter::draftFileName(42, "a/b"), ImageReaderAndWriter::draftFileName(42, "a%2Fb"));
    ImageReaderAndWriter::removeAllFilesFromDocumentAction();
    EXPECT_FALSE(fs::exists(base::Paths::documents() / "0"));
    // A second call finds the folder already gone and has to cope with that.
    ImageReaderAndWriter::removeAllFilesFromDocumentAction();
}

}
