// The program's named walks that take apart what the reader's road passes quickly, each in-process
// against the demo server from a first start: the drawer frame and the drawers' screens, the
// picture gallery, the article screens, and the channel editor.

#include "DemoWalk.h"

#include "platform/base/Bundle.h"
#include "platform/gfx/Image.h"
#include "platform/services/LocationServices.h"
#include "platform/services/PhotoAlbum.h"

using PartsWalk = DemoWalk;

namespace {

// Each step's "name: shown" after the launch walk and the step into the app.
std::vector<std::string> afterLaunch(const std::vector<std::string>& shown)
{
    const size_t launch = 4; // launch, start-up check, channels, into the app
    return shown.size() > launch ? std::vector<std::string>(shown.begin() + launch, shown.end()) : std::vector<std::string> {};
}

}

TEST_F(PartsWalk, TheDrawersOpenByPanAndToggleAndShowTheirScreens)
{
    services::LocationServices::shared().setFixedPosition(services::LocationServices::Coordinate { 36.666, 117.076 });
    const auto run = walk("drawers");
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    EXPECT_EQ(afterLaunch(run.shown), (std::vector<std::string> {
                                          "home: 5 channels; 要闻: 22 rows; the notice closed",
                                          "drawer frame: 1 tab, tab bar hidden, drawers 225/237 pt",
                                          "left drawer by pan: a rightward pull: open 225 pt",
                                          "left drawer closed: a tap on the centre closed it",
                                          "right drawer by toggle: a left pull moved nothing; open 237 pt from an article's bar",
                                          "right drawer closed: a tap on the centre closed it",
                                          // The first list's and its first article's pictures are in the cache.
                                          "left drawer menu: 登录/注册; 5 rows; cache 0.1MB; weather 济南 9℃~18℃ 晴转多云",
                                          "settings panel: 设置: body font slider at 50 (17 pt)",
                                          "about page: 关于产品, the drawer closed",
                                          "right drawer menu: 7 rows; Ferroval V" + base::Bundle::shortVersion(),
                                          "recommend friends: the share sheet: 新浪微博 QQ 微信好友 微信朋友圈 二维码 短信 腾讯微博 邮件",
                                          "download code: the download code over the window",
                                          "download code closed: the code gone; the right drawer",
                                          "city picker: 17 cities, 济南市 marked with 7 counties",
                                          "drag back: a screen dragged 160 pt back",
                                      }));
    EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(PartsWalk, TheGalleryPagesZoomsSavesAndShowsTheGroupWhoseBarActsOnTheArticle)
{
    const auto run = walk("gallery");
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    EXPECT_EQ(afterLaunch(run.shown), (std::vector<std::string> {
                                          "gallery: 湖畔周末夜市开张 百余个小吃摊位排起长队, picture 1/2",
                                          "gallery page: paged to picture 2/2",
                                          "gallery zoom: double tap: zoom 5.0",
                                          "gallery save: saved as IMG_0001.JPG",
                                          "group gallery: 4 captions, \"巷口挂起了红灯笼\"",
                                          "comment panel: comment panel above the keyboard",
                                          "comment sent: posted: 评论成功",
                                          "gallery comment page: count 1 with the posted comment, its bar on the screen",
                                          "gallery reply: \"回复：岱川网友\", the reply on the page",
                                          "gallery liked: liked from the gallery",
                                          "gallery closed: back on the home screen",
                                      }));
    const auto album = services::FolderPhotoAlbum().items();
    ASSERT_EQ(album.size(), 1u);
    EXPECT_TRUE(ui::Image::fromFile(album[0])) << "the saved picture is a whole JPEG";
}

TEST_F(PartsWalk, ArticlesOpenTheirLinkTheirNeighbourAndTheirBodyAtEachFontSize)
{
    const auto run = walk("article");
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    EXPECT_EQ(afterLaunch(run.shown), (std::vector<std::string> {
                                          "article: 轨道交通三号线南段完成热滑试验, 7 sections, 12 rows",
                                          "related news: 3 one-picture rows, the first 十二条公交线路调整 新建小区居民出行更方便, dated as the lists date",
                                          "paper article: 轨道交通三号线南段完成热滑试验, 7 sections, 9 rows",
                                          "web page: \"岱川日报读者节\" at /web/activity.html with the reader",
                                          "web action sheet: the sheet over \"岱川日报读者节\"",
                                          "next article panel: next: 连日降雨后 城区泉水水位回升至今年最高",
                                          "next article: article 1002 \"连日降雨后 城区泉水水位回升至今年最高\" in place of the last, 2 screens",
                                          "article body: 17 pt: 2 text views with bold, a heading and a link; 1 picture",
                                          "article font 14: 14 pt: 2 text views with bold, a heading and a link; 1 picture",
                                          "article font 20: 20 pt: 2 text views with bold, a heading and a link; 1 picture",
                                          "article font 23: 23 pt: 2 text views with bold, a heading and a link; 1 picture",
                                      }));
    EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string> {}) << "pictures asked for that have no drawing";
}

TEST_F(PartsWalk, AChannelMovedInTheEditorRebuildsTheHome)
{
    const auto run = walk("channels");
    ASSERT_TRUE(run.passed) << testing::PrintToString(run.shown);
    EXPECT_EQ(afterLaunch(run.shown), (std::vector<std::string> {
                                          "home: 5 channels; 要闻: 22 rows; the notice closed",
                                          "next channel: tab 1 本地: 21 rows",
                                          "channel editor: 5 subscribed, 3 others",
                                          "channel moved: 快讯 moved to the second place and stored",
                                          "home rebuilt: 要闻 快讯 本地 问政 图说",
                                      }));
}
