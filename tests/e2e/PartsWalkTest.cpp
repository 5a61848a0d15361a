// The program's named walks that take apart what the reader's road passes quickly, each in-process
// against the demo server from a first start: the drawer frame and the drawers' screens, the
// picture gallery, the article screens, and the channel editor.

#include "DemoWalk.h"
#include "ExpectedFacts.h"

#include "platform/base/Bundle.h"
#include "platform/gfx/Image.h"
#include "platform/services/LocationServices.h"
#include "platform/services/PhotoAlbum.h"

using PartsWalk = DemoWalk;

namespace {

// The steps after the launch walk and the step into the app, all passed.
std::vector<std::string> afterLaunch(const std::vector<Walk::Step>& steps)
{
    // EXPECT rather than ASSERT, so that one call reports each step that did not pass, with the
    // text it showed, and the caller still gets its names to compare.
    for (const auto& step : steps)
        EXPECT_EQ(step.result, Walk::Step::Result::Passed) << step.name << ": " << step.shown;
    // The count must match the steps a walk takes before its own: with one launch step more or
    // fewer, the lists the tests compare would be shifted by one name. The other walk tests lean
    // on the same number when they read steps[4] as the first step of their own.
    return walkfacts::names(steps, 4); // launch, start-up check, channels, into the app
}

}

// Walks both drawers in one run and checks it in layers: the run passed, the steps came in the
// given order, their facts hold, and the server refused nothing.
TEST_F(PartsWalk, TheDrawersOpenByPanAndToggleAndShowTheirScreens)
{
    // Has to come before walk(), which returns with its steps already done. The point lies in
    // Jinan, the city that the weather line and the picker's marked row name below.
    services::LocationServices::shared().setFixedPosition(services::LocationServices::Coordinate { 36.666, 117.076 });
    const auto run = walk("drawers");
    // ASSERT stops the test here, so that a walk broken off early prints what it showed rather
    // than a trail of failed facts.
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    // The whole list is compared, so a step added, dropped, renamed or moved fails here. For steps
    // without facts below, such as the two drawers closing, this and their passing are the whole
    // check.
    EXPECT_EQ(afterLaunch(run.steps), (std::vector<std::string> { "home", "drawer frame", "left drawer by pan", "left drawer closed",
                                    "right drawer by toggle", "right drawer closed", "left drawer menu", "settings panel", "about page",
                                    "right drawer menu", "recommend friends", "download code", "download code closed", "city picker",
                                    "drag back" }));
    // Each entry names a step, a fact and its value. Widths are written as doubles and counts as
    // integers, as the facts keep numbers and counts apart. The widths tie steps together: the
    // frame gives 225 and 237, and a drawer counts as fully open when its "open" equals its own
    // width.
    walkfacts::expect(run.steps, {
                                     { "home", "channels", 5 },
                                     { "home", "channel", "要闻" },
                                     { "home", "rows", 22 },
                                     { "home", "notice closed", true },
                                     { "drawer frame", "tabs", 1 },
                                     { "drawer frame", "left drawer", 225.0 },
                                     { "drawer frame", "right drawer", 237.0 },
                                     { "left drawer by pan", "open", 225.0 },
                                     // A left pull moved nothing; the toggle on an article's bar opened it.
                                     { "right drawer by toggle", "open", 237.0 },
                                     { "left drawer menu", "login", "登录/注册" },
                                     { "left drawer menu", "rows", 5 },
                                     // The first list's and its first article's pictures are in the cache.
                                     { "left drawer menu", "cache", "0.1MB" },
                                     { "left drawer menu", "weather", "济南 9℃~18℃ 晴转多云" },
                                     { "settings panel", "slider", 50.0 },
                                     { "settings panel", "font", 17 },
                                     { "about page", "title", "关于产品" },
                                     { "right drawer menu", "rows", 7 },
                                     { "right drawer menu", "version", "Ferroval V" + base::Bundle::shortVersion() },
                                     { "recommend friends", "sheet", "新浪微博 QQ 微信好友 微信朋友圈 二维码 短信 腾讯微博 邮件" },
                                     { "city picker", "cities", 17 },
                                     { "city picker", "marked", "济南市" },
                                     { "city picker", "counties", 7 },
                                     { "drag back", "dragged", 160.0 },
                                 });
    // Read last, so that it covers the requests of the whole walk.
    EXPECT_EQ(server->refusedCount(), 0);
}

// Checks the gallery twice over: by the facts its steps reported, and by the picture found in the
// album once the walk is over.
TEST_F(PartsWalk, TheGalleryPagesZoomsSavesAndShowsTheGroupWhoseBarActsOnTheArticle)
{
    const auto run = walk("gallery");
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    EXPECT_EQ(afterLaunch(run.steps), (std::vector<std::string> { "gallery", "gallery page", "gallery zoom", "gallery save", "group gallery",
                                    "comment panel", "comment sent", "gallery comment page", "gallery reply", "gallery liked",
                                    "gallery closed" }));
    // The comment count of 1 holds only while the demo article starts without comments; demo data
    // that gave it one would make this 2.
    walkfacts::expect(run.steps, {
                                     { "gallery", "article", "湖畔周末夜市开张 百余个小吃摊位排起长队" },
                                     { "gallery", "picture", "1/2" },
                                     { "gallery page", "picture", "2/2" },
                                     { "gallery zoom", "zoom", 5.0 },
                                     { "gallery save", "saved as", "IMG_0001.JPG" },
                                     { "group gallery", "captions", 4 },
                                     { "group gallery", "first caption", "巷口挂起了红灯笼" },
                                     { "comment panel", "above the keyboard", true },
                                     { "comment sent", "notice", "评论成功" },
                                     // The page the gallery's link opens holds the comment just posted.
                                     { "gallery comment page", "count", 1 },
                                     { "gallery reply", "placeholder", "回复：岱川网友" },
                                 });
    // Reads the album through an object of its own, so the check does not rest on the name the
    // save step reported.
    const auto album = services::FolderPhotoAlbum().items();
    // ASSERT, since the next line takes album[0]. Exactly one item also shows that the save step
    // stored the picture once.
    ASSERT_EQ(album.size(), 1u);
    EXPECT_TRUE(ui::Image::fromFile(album[0])) << "the saved picture is a whole JPEG";
}

// Builds its expectations in two parts, fixed facts first and then the same three for each font
// size, and compares them in one go after the walk.
TEST_F(PartsWalk, ArticlesOpenTheirLinkTheirNeighbourAndTheirBodyAtEachFontSize)
{
    const auto run = walk("article");
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    EXPECT_EQ(afterLaunch(run.steps), (std::vector<std::string> { "article", "related news", "paper article", "web page", "web action sheet",
                                    "next article panel", "next article", "article body", "article font 14", "article font 20",
                                    "article font 23" }));
    // Expected of two steps: the article and the paper article carry the same title and 7
    // sections, but 12 rows against 9.
    const std::string title = "轨道交通三号线南段完成热滑试验";
    // Also used twice: the title the panel announces must be the one the next article then shows.
    const std::string next = "连日降雨后 城区泉水水位回升至今年最高";
    // Not const, because the loop below appends to it: 15 entries here and 3 for each of 4 sizes
    // make 27.
    std::vector<walkfacts::Expected> expected {
        { "article", "title", title },
        { "article", "sections", 7 },
        { "article", "rows", 12 },
        // Dated as the lists date them (the step passes only then).
        { "related news", "rows", 3 },
        { "related news", "first", "十二条公交线路调整 新建小区居民出行更方便" },
        { "paper article", "title", title },
        { "paper article", "sections", 7 },
        { "paper article", "rows", 9 },
        { "web page", "title", "岱川日报读者节" },
        { "web page", "path", "/web/activity.html" },
        { "web page", "with the reader", true },
        { "next article panel", "next", next },
        // In place of the last article.
        { "next article", "article", "1002" },
        { "next article", "title", next },
        { "next article", "screens", 2 },
    };
    // Every size shows the body whole: its two text views with bold, a heading and a link, and
    // its picture.
    for (auto [name, size] : { std::pair { "article body", 17.0 }, { "article font 14", 14.0 }, { "article font 20", 20.0 },
             { "article font 23", 23.0 } }) {
        // Only the font changes from round to round. If the body lost a text view at 23, say, the
        // entry for "article font 23" alone would fail, which names the size at fault.
        expected.push_back({ name, "font", size });
        expected.push_back({ name, "text views", 2 });
        expected.push_back({ name, "pictures", 1 });
    }
    walkfacts::expect(run.steps, expected);
    // Compared with an empty list instead of tested with empty(), so that a failure prints the
    // missing names. It has to follow the walk, which does the drawing.
    EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string> {}) << "pictures asked for that have no drawing";
}

// Follows one channel order through the walk: seen on the home, changed in the editor, and read
// again from the rebuilt home.
TEST_F(PartsWalk, AChannelMovedInTheEditorRebuildsTheHome)
{
    const auto run = walk("channels");
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    EXPECT_EQ(afterLaunch(run.steps), (std::vector<std::string> { "home", "next channel", "channel editor", "channel moved", "home rebuilt" }));
    // Tabs count from 0, so 本地 at tab 1 stands second, after 要闻. Once 快讯 takes that place, 本地
    // comes third. The rebuilt home still has five names, so the move changed the order and not
    // the number of channels.
    walkfacts::expect(run.steps, {
                                     { "home", "channels", 5 },
                                     { "next channel", "tab", 1 },
                                     { "next channel", "channel", "本地" },
                                     { "next channel", "rows", 21 },
                                     { "channel editor", "subscribed", 5 },
                                     { "channel editor", "others", 3 },
                                     // Moved to the second place and stored (the step passes only then).
                                     { "channel moved", "moved", "快讯" },
                                     { "home rebuilt", "channels", "要闻 快讯 本地 问政 图说" },
                                 });
}
