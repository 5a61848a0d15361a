/*
 * Builds the list of the app's pictures, one Entry for each, giving its name, its size in points,
 * the kind of art, the colours and a note on what it shows. makeTable fills the list area by area
 * through small helper lambdas, which all end in one lambda that stamps the current area on the
 * row. table runs makeTable on its first call and afterwards hands out the same list, and find
 * searches that list by exact name. fileName stands apart: it works on the name alone, so it
 * answers for names that have no row as well.
 */
#include "artwork/ArtworkTable.h"

#include <string>

namespace artwork {

namespace {

// The colour comes in by value, so the change stays in this copy and shared constants such as
// Black and White keep their own alpha. alpha is a uint8_t, so it runs from 0 to 255:
// withAlpha(Black, 150) is Black at 150 of 255, about 59 per cent.
constexpr Rgba withAlpha(Rgba colour, uint8_t alpha)
{
    colour.a = alpha;
    return colour;
}

// Sizes follow the frames of the views that show each picture: a bar button is 44 × 44, the
// gallery's action bar has 49-pt buttons, a share-sheet icon is 52 × 52.
std::vector<Entry> makeTable()
{
    // Rows stay in the order they are added, which is the order in which table() shows them and
    // find searches them.
    std::vector<Entry> rows;
    // The heading for the rows that follow. The lambdas below hold it by reference, so assigning
    // it once before a group is enough to label the whole group.
    std::string area;
    // Every row passes through here, so no caller has to fill in the area. The area is copied at
    // the time of the call: a row added before the next assignment keeps the old heading, and a
    // row moved to another group takes that group's heading.
    auto add = [&](Entry entry) {
        entry.area = area;
        rows.push_back(std::move(entry));
    };
    // A glyph with nothing behind it: the ground is None and the text is empty. w and h give the
    // size of the whole picture and side that of the glyph, so common_back is a 44 × 44 picture
    // with a glyph side of 24. Some rows pass 0 as the side.
    auto glyph = [&](std::string name, double w, double h, Glyph g, Rgba ink, double side, std::string shows) {
        add({ std::move(name), w, h, Art::Glyph, g, ink, None, side, "", std::move(shows), {} });
    };
    // Same as glyph, but with a ground colour as well. Ink comes before ground, and both are Rgba,
    // so swapping them by mistake still compiles.
    auto disc = [&](std::string name, double w, double h, Glyph g, Rgba ink, Rgba ground, double side, std::string shows) {
        add({ std::move(name), w, h, Art::GlyphOnDisc, g, ink, ground, side, "", std::move(shows), {} });
    };
    // For pictures without a glyph, so the glyph is None and the side 0. The text comes last here
    // because most rows leave it out, whereas in Entry it stands before shows. The call below puts
    // the two back in Entry's order; both are strings, so the compiler would not notice a mix-up.
    auto art = [&](std::string name, double w, double h, Art a, Rgba ink, Rgba ground, std::string shows, std::string text = "") {
        add({ std::move(name), w, h, a, Glyph::None, ink, ground, 0, std::move(text), std::move(shows), {} });
    };

    // Set the area before the first row of a group; the rows would otherwise carry the heading of
    // the group above, or an empty one at the very start.
    area = "title bars";
    glyph("common_back", 44, 44, Glyph::Back, Red, 24, "back button of the title bar");
    glyph("common_list", 44, 44, Glyph::Menu, Red, 24, "menu button of the home bar: opens the left drawer");
    glyph("common_paper", 44, 44, Glyph::Newspaper, Red, 24, "printed-paper button of the home bar");
    glyph("collect_delete", 44, 44, Glyph::Trash, Red, 24, "clear button of the favourites bar");
    art("app_logo_home", 110, 44, Art::Logo, Red, None, "the newspaper's logo in the home bar", "岱川日报");
    art("navi_top", 320, 44, Art::Bar, Line, BarGround, "navigation bar background");
    art("头部白底", 320, 36, Art::Bar, { 236, 236, 236 }, White, "channel strip background");
    glyph("导航加号", 40, 32, Glyph::Plus, Red, 18, "add button at the channel strip's right end");
    art("导航栏阴影", 6, 32, Art::FadeRight, White, None, "shade over the channel strip's right end");
    // Here the colour goes in as the ground and the ink is None, as in the Gradient rows further
    // down. The FadeRight and FadeDown rows do the reverse and give their colour as ink.
    art("white", 12, 12, Art::Fill, None, White, "tab bar background, stretched");

    area = "first-run guide";
    // Runs parallel to guideGlyphs: the page number indexes both, so the two arrays need the same
    // length and order, and the page loop's bound of 4 must match them.
    const char* guideTexts[] = { "新闻分分秒秒", "互动时时刻刻", "阅读随时随地", "服务全心全意" };
    const Glyph guideGlyphs[] = { Glyph::Clock, Glyph::CommentPair, Glyph::Phone, Glyph::Heart };
    // Each device adds five rows, four pages and then their ground, so the loop makes ten in all.
    for (int device : { 5, 4 }) {
        // 5 gives 568 and any other number gives 480, so a third device in the list would need its
        // own case here.
        const double height = device == 5 ? 568 : 480;
        for (int page = 0; page < 4; ++page) {
            // Calls add directly because the row needs both a glyph and a text, and the helpers
            // offer only one of the two. Pages count from 0 but names from 1: device 5 with page 1
            // gives "iPhone5欢迎2", 568 high, with the CommentPair glyph in Blue. Pages 1 and 3 by
            // name are Red, 2 and 4 Blue. The height goes through int because std::to_string of a
            // double would write 568.000000 into the description.
            add({ "iPhone" + std::to_string(device) + "欢迎" + std::to_string(page + 1), 320, height, Art::GuidePage,
                guideGlyphs[page], page % 2 ? Blue : Red, None, 0, guideTexts[page],
                "first-run guide page " + std::to_string(page + 1) + " on a " + std::to_string(int(height)) + "-pt screen", {} });
        }
        // Added once per device, outside the page loop, at the same height as that device's pages.
        art("bottom_iphone" + std::to_string(device), 320, height, Art::GuideGround, Red, { 252, 250, 248 },
            "ground behind the first-run pages");
    }
    art("按钮_03", 171, 32, Art::Pill, White, Red, "start button on the last guide page", "立即体验");
    art("launch_bottom", 320, 120, Art::Logo, Red, None, "fixed picture under the launch advertisement", "岱川日报");

    area = "drawers";
    glyph("left_row", 4, 6, Glyph::ChevronRight, { 153, 153, 153 }, 6, "arrow of a left-drawer row");
    art("push_open", 54, 36, Art::SwitchOn, Red, None, "push switch of the left drawer, on");
    art("push_close", 54, 36, Art::SwitchOff, { 200, 200, 200 }, None, "push switch of the left drawer, off");
    art("黑玻璃上", 237, 30, Art::GlassTop, None, None, "right-drawer row ground, first row");
    art("黑玻璃中", 237, 30, Art::GlassMiddle, None, None, "right-drawer row ground, middle rows");
    art("黑玻璃下", 237, 30, Art::GlassBottom, None, None, "right-drawer row ground, last row");
    glyph("清除缓存", 20, 20, Glyph::Trash, White, 0, "right-drawer icon: clear the cache");
    glyph("推送消息", 20, 20, Glyph::BellOff, White, 0, "right-drawer icon: push messages, off");
    glyph("推送消息开", 20, 20, Glyph::Bell, White, 0, "right-drawer icon: push messages, on");
    glyph("夜间模式", 20, 20, Glyph::Moon, White, 0, "right-drawer icon: night mode");
    glyph("白天模式", 20, 20, Glyph::Sun, White, 0, "right-drawer icon: day mode");
    glyph("给个好评", 20, 20, Glyph::Heart, White, 0, "right-drawer icon: rate the app");
    glyph("Solvane广场", 20, 20, Glyph::Grid, White, 0, "right-drawer icon: the app square");
    glyph("推荐好友", 20, 20, Glyph::PersonPlus, White, 0, "right-drawer icon: recommend to a friend");
    glyph("关于产品", 20, 20, Glyph::Info, White, 0, "right-drawer icon: about the app");
    disc("二维码图标", 52, 52, Glyph::QrCode, White, Ink, 26, "share-sheet item: the download code");
    art("二维码下载", 300, 300, Art::QrCard, Ink, White, "download code shown over the screen", "扫一扫  下载客户端");
    art("icon_70", 70, 70, Art::AppIcon, White, Red, "the app's icon in the settings panel");
    // Added without a helper, since none of them makes a GlyphOnFill row.
    add({ "person_up", 320, 47, Art::GlyphOnFill, Glyph::ChevronUp, Ink, White, 22, "", "close bar of the settings panel", {} });
    art("settings_font", 26, 26, Art::Knob, Red, None, "thumb of the font-size slider");
    glyph("area_location", 12, 16, Glyph::Pin, Red, 16, "mark of the located city");
    glyph("area_more", 18, 18, Glyph::ChevronRight, Muted, 14, "arrow of a city row with districts");

    area = "lists";
    // Placeholder rows pass None for both colours, so apart from their names and notes they differ
    // only in size.
    art("news_default", 80, 60, Art::Placeholder, None, None, "news thumbnail while it loads");
    art("news_mulpic", 96, 72, Art::Placeholder, None, None, "picture of a three-picture row while it loads");
    art("news_window", 300, 150, Art::Placeholder, None, None, "big picture of a card row while it loads");
    art("background_160", 320, 160, Art::Placeholder, None, None, "top picture of a list while it loads");
    // Some names carry their .png as part of the name. find needs it spelt the same way, so
    // "default_ad" finds nothing, while fileName drops it before adding the suffix.
    art("default_ad.png", 320, 160, Art::Placeholder, None, None, "focus picture while it loads");
    art("焦点轮播", 320, 70, Art::FadeDown, withAlpha(Black, 150), None, "shade under the focus pictures' captions");
    art("add_discount_h.png", 8, 8, Art::Dot, Red, None, "focus pictures' page dot, current");
    art("add_discount.png", 8, 8, Art::Dot, withAlpha(White, 200), None, "focus pictures' page dot");
    art("add_score_h.png", 6, 6, Art::Dot, Red, None, "small page dot, current");
    art("add_score.png", 6, 6, Art::Dot, { 200, 200, 200 }, None, "small page dot");
    glyph("icon_comment", 10, 10, Glyph::Comment, Muted, 0, "comment count mark of a row");
    glyph("news_good", 10, 10, Glyph::ThumbUp, Muted, 0, "like count mark of a row");
    glyph("icon_time", 10, 10, Glyph::Clock, Muted, 0, "time mark of a row");
    art("newstree_dot", 8, 8, Art::RingDot, Red, None, "timeline dot");
    art("newstree_dot_blue", 8, 8, Art::RingDot, Blue, None, "timeline dot, blue style");
    glyph("newstree_time", 20, 20, Glyph::Clock, Red, 0, "timeline day mark");
    glyph("newstree_time_blue", 20, 20, Glyph::Clock, Blue, 0, "timeline day mark, blue style");
    glyph("postbar_red", 20, 20, Glyph::Pen, Red, 0, "ask-a-question button of the question list");
    glyph("quotes", 14, 12, Glyph::CommentFilled, { 200, 200, 200 }, 0, "quote mark before a headline's summary");
    disc("news_video", 18, 18, Glyph::Play, White, withAlpha(Black, 130), 10, "video mark on a row's picture");
    art("mini_head", 40, 40, Art::Avatar, None, None, "author's portrait of a remark row");
    glyph("question_mine", 20, 20, Glyph::Question, Blue, 0, "my-questions button of the question list");
    art("空白", 72, 36, Art::AddTile, Muted, None, "add tile of the channel grid");
    art("blackArrow", 22, 40, Art::PullArrow, Ink, None, "pull-to-refresh arrow");
    art("转圈", 38, 38, Art::Spinner, Red, None, "loading ring");
    art("小人暂无", 100, 100, Art::Nobody, { 190, 190, 190 }, None, "empty-list figure");
    art("loading_percent.png", 320, 3, Art::ProgressStrip, Red, None, "refresh strip under the title bar");

    area = "article";
    glyph("detail_collect_no", 44, 44, Glyph::Star, Ink, 24, "favourite button of the article bar");
    glyph("detail_collect_yes", 44, 44, Glyph::StarFilled, Red, 24, "favourite button of the article bar, set");
    glyph("detail_good", 44, 44, Glyph::ThumbUp, Ink, 24, "like button of the article bar");
    glyph("detail_good_al", 44, 44, Glyph::ThumbUpFilled, Red, 24, "like button of the article bar, liked");
    glyph("detail_back", 40, 44, Glyph::Back, Ink, 22, "back button of the article bar");
    glyph("detail_share", 36, 44, Glyph::Share, Ink, 22, "share button of the article bar");
    glyph("detail_more", 36, 44, Glyph::Gear, Ink, 22, "right-drawer button of the article bar");
    // The bar's right button when pressed, by the page's colour index: -1 while the article
    // loads, the tab's index (0), 100 for a special topic.
    glyph("设置-1", 44, 44, Glyph::Gear, Red, 24, "settings button of the article bar, pressed");
    // Same picture as the row above under another name. find compares whole names, so each colour
    // index needs a row of its own.
    glyph("设置0", 44, 44, Glyph::Gear, Red, 24, "settings button of the article bar, pressed");
    glyph("设置100", 44, 44, Glyph::Gear, Blue, 24, "settings button of a special topic's bar, pressed");
    art("news_detail", 300, 200, Art::Placeholder, None, None, "printed-paper article picture while it loads");
    art("news_detail_pic", 300, 255, Art::Placeholder, None, None, "article picture while it loads");
    glyph("相关新闻", 22, 22, Glyph::List, Red, 0, "related-news header icon");
    // The guide comes in the same two heights as the first-run pages, 568 and 480, with the same
    // text in both rows.
    art("IP5手势导向", 320, 568, Art::PinchGuide, White, None, "pinch guide over the article, 568-pt screen",
        "双指开合  调整正文字号");
    art("IP4手势导向", 320, 480, Art::PinchGuide, White, None, "pinch guide over the article, 480-pt screen",
        "双指开合  调整正文字号");
    // The share sheet: the seven platforms, then the page's own actions in grey.
    const Glyph shareGlyphs[] = { Glyph::Broadcast, Glyph::Comment, Glyph::CommentPair, Glyph::Friends,
        Glyph::Megaphone, Glyph::Message, Glyph::Envelope };
    // Parallel to shareGlyphs and in the same order. These names go only into the description; the
    // picture's own name is built from the number.
    const char* shareNames[] = { "Sina Weibo", "QQ", "WeChat chat", "WeChat timeline", "Tencent Weibo", "SMS", "mail" };
    // The bound is the length of both arrays, so a further platform means an entry in each and a
    // higher bound. Names count from 1 while the index counts from 0: i = 2 gives
    // "share_icon_3.png" with the CommentPair glyph on Red, and i = 3 gives "share_icon_4.png" on
    // Blue.
    for (int i = 0; i < 7; ++i) {
        disc("share_icon_" + std::to_string(i + 1) + ".png", 52, 52, shareGlyphs[i], White, i % 2 ? Blue : Red, 26,
            std::string("share-sheet icon: ") + shareNames[i]);
    }
    disc("webpage_collect", 50, 50, Glyph::Star, White, Ink, 24, "share-sheet item: add to favourites");
    disc("webpage_delete", 50, 50, Glyph::StarFilled, White, Ink, 24, "share-sheet item: remove the favourite");
    disc("webpage_copy", 50, 50, Glyph::Link, White, Ink, 24, "share-sheet item: copy the link");
    disc("webpage_refresh", 50, 50, Glyph::Refresh, White, Ink, 24, "share-sheet item: reload");
    disc("webpage_safari", 50, 50, Glyph::Globe, White, Ink, 24, "share-sheet item: open in the browser");
    disc("copylink", 52, 52, Glyph::Link, White, Ink, 26, "share-sheet item: copy the article's link");

    area = "picture gallery";
    glyph("grouppic_back", 49, 49, Glyph::Back, White, 24, "gallery action bar: back");
    glyph("grouppic_comment", 49, 49, Glyph::Comment, White, 24, "gallery action bar: comments");
    glyph("grouppic_share", 49, 49, Glyph::Share, White, 24, "gallery action bar: share");
    glyph("grouppic_collect_no", 49, 49, Glyph::Star, White, 24, "gallery action bar: favourite");
    glyph("grouppic_collect_yes", 49, 49, Glyph::StarFilled, Red, 24, "gallery action bar: favourite, set");
    glyph("grouppic_good", 49, 49, Glyph::ThumbUp, White, 24, "gallery action bar: like");
    glyph("grouppic_good_al", 49, 49, Glyph::ThumbUpFilled, Red, 24, "gallery action bar: like, liked");
    glyph("grouppic_hascomment", 12, 12, Glyph::Comment, White, 0, "gallery title panel: comment mark");
    glyph("下载白_x", 30, 30, Glyph::Download, White, 22, "gallery: save the picture");
    disc("关闭白_x", 30, 30, Glyph::Close, White, withAlpha(Black, 110), 16, "gallery: close");

    area = "video player";
    art("player_topshadow.png", 4, 40, Art::FadeDown, withAlpha(Black, 190), None, "player tool bar ground, tiled");
    glyph("player_play.png", 40, 40, Glyph::Play, White, 22, "player: play");
    glyph("player_pause.png", 40, 40, Glyph::Pause, White, 22, "player: pause");
    glyph("player_fullscreen_big.png", 40, 40, Glyph::Expand, White, 22, "player: full screen");
    glyph("player_fullscreen_small.png", 40, 40, Glyph::Shrink, White, 22, "player: leave full screen");
    art("player_leftslider.png", 8, 3, Art::Track, Red, None, "player seek bar, played part");
    art("player_rightslider.png", 8, 3, Art::Track, withAlpha(White, 110), None, "player seek bar, the rest");
    art("player_thumb.png", 18, 18, Art::Knob, Red, None, "player seek bar thumb");

    area = "media pickers";
    disc("check_ok.png", 22, 22, Glyph::Tick, White, Red, 14, "photo picker: chosen");
    art("check_no.png", 22, 22, Art::CheckOff, White, None, "photo picker: not chosen");
    art("crystalbar.png", 320, 96, Art::Gradient, None, { 40, 40, 42, 235 }, "camera's bottom bar");
    art("photo_pick_bg.png", 54, 54, Art::Tile, Line, { 247, 247, 247 }, "ground of a picked-media tile");
    glyph("photo_pick_addmore.png", 44, 44, Glyph::Plus, Muted, 24, "empty picked-media tile: add");
    disc("photo_pick_delete.png", 22, 22, Glyph::Close, White, Red, 12, "picked-media tile: remove");
    disc("local_video_play.png", 16, 16, Glyph::Play, White, withAlpha(Black, 130), 10, "picked-media tile: a video");
    art("messagetips_status.png", 4, 22, Art::Gradient, None, Red, "message strip ground, tiled");
    glyph("messagetips_icon.png", 14, 14, Glyph::Bell, White, 0, "message strip icon");

    area = "account";
    art("personal_bg", 320, 166, Art::Header, None, Red, "person centre header");
    glyph("person_home", 26, 26, Glyph::House, White, 0, "person centre: home");
    glyph("person_settings", 26, 26, Glyph::Gear, White, 0, "person centre: settings");
    art("person_head_big", 62, 62, Art::Avatar, None, None, "reader's portrait while it loads");
    art("头像", 30, 30, Art::Avatar, None, None, "commenter's portrait while it loads");
    // The normal and select rows of a tab share one size and differ only in glyph and ink, so one
    // can take the other's place without changing the layout.
    glyph("person_collect_normal", 20, 20, Glyph::Star, Ink, 0, "person centre tab: favourites");
    glyph("person_collect_select", 20, 20, Glyph::StarFilled, Red, 0, "person centre tab: favourites, chosen");
    glyph("person_postbar_normal", 20, 20, Glyph::Comment, Ink, 0, "person centre tab: replies");
    glyph("person_postbar_select", 20, 20, Glyph::CommentFilled, Red, 0, "person centre tab: replies, chosen");
    art("person_sex_yes", 20, 20, Art::RadioOn, Red, None, "gender choice, chosen");
    art("person_sex_no", 20, 20, Art::RadioOff, { 190, 190, 190 }, None, "gender choice");

    area = "special topics and votes";
    art("专题顶等待", 320, 80, Art::Placeholder, None, None, "topic banner while it loads");
    art("活动等待", 60, 45, Art::Placeholder, None, None, "activity picture while it loads");
    glyph("vote_logo", 12, 16, Glyph::Ballot, Red, 16, "mark of the vote badge");
    art("vote_red", 40, 20, Art::VoteBarLeft, Red, None, "left side's share of a two-sided vote, stretched");
    art("vote_blue", 40, 20, Art::VoteBarRight, Blue, None, "right side's share of a two-sided vote, stretched");
    disc("vote2_leftgood", 44, 44, Glyph::ThumbUp, White, Red, 22, "two-sided vote: left side, voted");
    disc("vote2_rightbad", 44, 44, Glyph::ThumbDown, White, Blue, 22, "two-sided vote: right side, voted");
    // Size and glyph side are fixed at 44 × 44 and 22, the same as the voted discs above, so a
    // button keeps its size when its state changes.
    auto ring = [&](std::string name, Glyph g, Rgba ink, std::string shows) {
        add({ std::move(name), 44, 44, Art::GlyphInRing, g, ink, None, 22, "", std::move(shows), {} });
    };
    ring("biz_news_special_pk_button_img_normal_left", Glyph::ThumbUp, Red, "two-sided vote: support the left");
    ring("biz_news_special_pk_button_img_normal_right", Glyph::ThumbDown, Blue, "two-sided vote: support the right");
    // The closed state keeps each side's glyph and replaces Red or Blue with one grey, so the
    // thumb alone tells left from right.
    ring("biz_news_special_pk_button_img_unable_left", Glyph::ThumbUp, { 200, 200, 200 }, "two-sided vote closed: left");
    ring("biz_news_special_pk_button_img_unable_right", Glyph::ThumbDown, { 200, 200, 200 }, "two-sided vote closed: right");
    disc("播放", 44, 44, Glyph::Play, White, withAlpha(Black, 115), 20, "play mark over a topic's video tile");
    disc("addnewone", 24, 24, Glyph::Plus, White, Red, 14, "activity: add another enrolment");

    area = "printed paper";
    glyph("paper_banner", 16, 16, Glyph::Newspaper, Red, 0, "edition picker icon");
    glyph("paper_period", 16, 16, Glyph::Calendar, Red, 0, "date picker icon");
    art("paper_window", 300, 150, Art::Placeholder, None, None, "page area picture while it loads");

    area = "community";
    glyph("postbar_tools2", 44, 44, Glyph::Camera, Ink, 24, "question composer: camera");
    glyph("postbar_tools3", 44, 44, Glyph::Picture, Ink, 24, "question composer: album");
    glyph("postbar_jointopic_n", 14, 14, Glyph::Hash, Red, 0, "question composer: question type");
    glyph("postbar_jointopic_delete", 12, 12, Glyph::Close, Muted, 0, "question composer: remove the type");
    disc("common_icon_delete", 20, 20, Glyph::Close, White, Red, 11, "question composer: remove a photo");
    art("compose_pic_add", 90, 90, Art::AddTile, Muted, None, "question composer: add a photo");
    return rows;
}

}

// The reference stays good until the program's static objects are destroyed, and the list is
// const, so callers may keep pointers to its rows.
const std::vector<Entry>& table()
{
    // A function-local static is built on the first call, and the language makes other threads
    // wait until it is ready. Later calls only return it.
    static const std::vector<Entry> rows = makeTable();
    return rows;
}

// Returns a pointer into the shared list, which the caller must not delete, or null when no row
// has the name. Callers have to check for null before using it.
const Entry* find(std::string_view name)
{
    // A plain walk from the front: if two rows had the same name, the first would win and the
    // second would never be found.
    for (const auto& entry : table()) {
        // Compares length and bytes, so case counts and a Chinese name must be encoded the same
        // way on both sides.
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

std::string fileName(std::string_view name)
{
    // A string_view cannot change the characters it refers to, so the name is copied before it is
    // cut.
    std::string stem(name);
    // Only an ending in exactly these lower-case letters is cut; a .png in the middle of a name
    // stays. The test also proves that there are at least four characters, so the subtraction
    // cannot wrap below zero.
    if (stem.ends_with(".png"))
        stem.resize(stem.size() - 4);
    return stem + "@2x.png";
}

}
