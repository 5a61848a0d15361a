/*
 * Checks how an article's marked-up text becomes a column of views: the text is cut at its picture
 * markers into chunks, a chunk gives a block (tag 5000 + i) of stacked text pieces (1000 + j), and
 * picture i (2000 + i) follows block i. The fixture opens an article on a fake transport, answers
 * its request and finds the views by these tags. Further tests change the font size and read what
 * is stored, or stop the loop while a long body is still being built over several turns, then let
 * it finish or close the screen.
 */
#include "News/Detail/NewsDetailViewController.h"

#include "News/Detail/ArticleBodyColumn.h"

#include "Model/Entity/NewsDetailUnit.h"
#include "News/Detail/ArticleBody.h"
#include "News/Detail/ArticleFont.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/DetailTextView.h"
#include "News/Detail/FontView.h"
#include "Shell/SystemSettingsView.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

std::string png(double width, double height) { return ui::Image::filled(ui::Color::redColor(), { width, height })->pngData(); }

struct NewsDetailBodyTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    base::UserDefaults& defaults = base::UserDefaults::standard();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::NavigationController> navigation
        = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    std::shared_ptr<NewsDetailViewController> screen = std::make_shared<NewsDetailViewController>();

    NewsDetailBodyTest()
    {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    void open(const std::shared_ptr<NewsDetailViewController>& article)
    {
        article->inputs.strId = "7";
        navigation->pushViewController(article, false);
        process.runUntilIdle();
    }

    // Every article opened through this fixture gets the id 7. The lookups below search only
    // screen, so the views of another article passed in have to be read from it directly.
    void answer(const std::string& text, std::vector<std::string> imgs = {}, const std::string& abstract = "",
        const std::shared_ptr<NewsDetailViewController>& article = nullptr)
    {
        open(article ? article : screen);
        nlohmann::json variable { { "id", "7" }, { "title", "标题" }, { "ntime", "2016-03-05 08:07:09" }, { "text", text },
            { "img", imgs }, { "description", abstract } };
        ASSERT_TRUE(transport.respondLatest(200, nlohmann::json { { "variable", variable } }.dump()));
        process.runUntilIdle();
    }

    std::shared_ptr<ui::View> body(int tag) { return screen->contentCoverView->viewWithTag(tag); }
    // Piece tags start at 1000 again in each block, so the block is found first and the search
    // goes on inside it. Null means that the block, or the piece in it, is not there.
    std::shared_ptr<DetailTextView> piece(int block, int index)
    {
        auto found = body(5000 + block);
        return found ? std::dynamic_pointer_cast<DetailTextView>(found->viewWithTag(1000 + index)) : nullptr;
    }
    // The built column holds the article's text as the model keeps it: a block a chunk, its pieces
    // stacked without holes (each also checked by `eachPiece`), the `pictures` between the blocks,
    // and the table's row as tall as the column.
    void expectColumn(size_t pictures, const std::function<void(const std::shared_ptr<DetailTextView>&)>& eachPiece)
    {
        // Each chunk must have its block here, so this suits only texts without blank chunks,
        // which get none. The expected pieces come from ArticleBody itself; what is checked is the
        // views and where they stand.
        const auto chunks = ArticleBody::chunks(screen->ndUnit()->text);
        double y = 10;
        for (size_t i = 0; i < chunks.size(); ++i) {
            SCOPED_TRACE(i);
            const auto pieces = ArticleBody::prepare(chunks[i]).pieces;
            auto block = body(5000 + static_cast<int>(i));
            ASSERT_TRUE(block);
            EXPECT_EQ(block->frame().minY(), y);
            ASSERT_EQ(block->subviews().size(), pieces.size());
            double inBlock = 0;
            for (size_t j = 0; j < pieces.size(); ++j) {
                auto shown = piece(static_cast<int>(i), static_cast<int>(j));
                ASSERT_TRUE(shown);
                EXPECT_EQ(shown->originalString, ArticleMarkup::cleanBoundaries(pieces[j]));
                eachPiece(shown);
                EXPECT_EQ(shown->frame().minY(), inBlock);
                inBlock += shown->frame().height();
            }
            EXPECT_EQ(block->frame().height(), inBlock);
            y += inBlock + 10;
            if (i < pictures) {
                auto picture = body(2000 + static_cast<int>(i));
                ASSERT_TRUE(picture);
                EXPECT_EQ(picture->frame().minY(), y);
                // The comparisons are exact, so the running sum is narrowed to float here; left in
                // double, it could differ from a position in the last digits.
                y = static_cast<float>(y + picture->frame().height() + 10);
            }
        }
        EXPECT_EQ(screen->contentCoverView->frame().height(), y);
        // The row is the next whole number above the column: 250.4 gives 251, and a whole 250
        // gives 251 too.
        EXPECT_EQ(screen->tableview->rectForRowAtIndexPath({ 2, 1 }).height(), std::floor(y) + 1);
    }
    size_t requestFor(const std::string& url)
    {
        for (size_t i = 0; i < transport.requests().size(); ++i)
            if (transport.requests()[i].url == url)
                return i;
        ADD_FAILURE() << "no request for " << url;
        return 0;
    }
};

}

TEST_F(NewsDetailBodyTest, TheColumnHoldsBlocksAndPicturesAndGrowsWhenAPictureArrives)
{
    // Stored larger than the column shows it: decoded at the column's width in pixels.
    ui::ImageCache::shared().store("http://img.test/a.jpg", ui::Image::filled(ui::Color::blueColor(), { 1200, 800 }));
    // Emptied so that the picture must come from what the cache keeps outside memory and be
    // decoded anew: 300 points of column are 600 pixels here, half the stored 1200.
    ui::ImageCache::shared().clearMemory();
    // Four markers make five chunks: text, spaces, line breaks, text and nothing. Only three
    // addresses are given, so the fourth marker has no picture. Tags follow the position of a
    // chunk in the text, blank ones counted, which is why the last block is 5003 and not 5001.
    answer("第一段[QOIMG]   [QOIMG]\n\n[QOIMG]尾段[QOIMG]", { "http://img.test/a.jpg", "http://img.test/b.jpg", "http://img.test/c.jpg" });

    auto first = body(5000);
    auto cached = body(2000);
    auto loading = body(2001);
    auto failing = body(2002);
    auto last = body(5003);
    ASSERT_TRUE(first && cached && loading && failing && last);
    EXPECT_FALSE(body(5001)) << "a chunk of spaces";
    EXPECT_FALSE(body(5002)) << "a chunk of line breaks";
    EXPECT_FALSE(body(2003)) << "a marker without an address";
    EXPECT_FALSE(body(5004)) << "the empty chunk after the last marker";

    const double firstHeight = first->frame().height();
    EXPECT_EQ(first->frame(), (ui::Rect { 10, 10, 300, firstHeight }));
    EXPECT_EQ(piece(0, 0)->frame().height(), firstHeight);
    EXPECT_EQ(cached->frame(), (ui::Rect { 10, 20 + firstHeight, 300, 200 })) << "sized from the cache at once";
    auto stored = std::dynamic_pointer_cast<ui::ImageView>(cached);
    ASSERT_TRUE(stored && stored->image());
    EXPECT_EQ(stored->image()->pixelWidth(), 600);
    // With h for the first block, the cached picture stands at 20 + h and is 300 * 800 / 1200 =
    // 200 high, so the loading one starts at 230 + h and takes 255 until its size is known. The
    // spaces add nothing between them; the line breaks add one more gap of 10, so the failing one
    // starts at 505 + h.
    EXPECT_EQ(loading->frame(), (ui::Rect { 10, 230 + firstHeight, 300, 255 })) << "right after the picture before";
    EXPECT_EQ(failing->frame().minY(), 230 + firstHeight + 265 + 10) << "the line breaks leave their gap";
    const double lastTop = failing->frame().maxY() + 10;
    EXPECT_EQ(last->frame().minY(), lastTop);
    EXPECT_EQ(screen->contentCoverView->frame().height(), lastTop + last->frame().height() + 10);
    EXPECT_EQ(screen->tableview->rectForRowAtIndexPath({ 2, 1 }).height(), std::floor(screen->contentCoverView->frame().height()) + 1);

    ASSERT_TRUE(transport.respondTo(requestFor("http://img.test/c.jpg"), 404));
    process.runUntilIdle();
    EXPECT_EQ(failing->frame().height(), 255) << "a failed picture changes nothing";

    ASSERT_TRUE(transport.respondTo(requestFor("http://img.test/b.jpg"), 200, png(600, 300)));
    process.runUntilIdle();
    // 600 by 300 makes 150 at the column's width, 105 less than the 255 held for it. This arrival
    // lays the column out again, and only then does the failed picture take its new height.
    EXPECT_EQ(loading->frame().height(), 150);
    // Every picture takes the proportions of what it shows: the failed one its placeholder's.
    const double placeholder = ArticleBody::pictureHeight(ui::Image::named("news_detail_pic")->size());
    EXPECT_EQ(failing->frame(), (ui::Rect { 10, 230 + firstHeight + 160 + 10, 300, placeholder }));
    EXPECT_EQ(last->frame().minY(), failing->frame().maxY() + 10);
    EXPECT_EQ(screen->contentCoverView->frame().height(), last->frame().maxY() + 10);
}

TEST_F(NewsDetailBodyTest, LongChunksAreStackedTextViews)
{
    // Two lines of 1499 characters and a short one, 3003 characters with their breaks, are split
    // over three text views. The first break falls to the start of the second piece; kept there,
    // it would draw an empty line between two views.
    const std::string line(1499, 'x');
    answer(line + "\n" + line + "\nend");
    auto block = body(5000);
    ASSERT_TRUE(block);
    ASSERT_EQ(block->subviews().size(), 3u);
    double y = 0;
    for (int j = 0; j < 3; ++j) {
        auto text = piece(0, j);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->frame().minY(), y);
        EXPECT_EQ(text->frame().width(), 300);
        EXPECT_FALSE(text->isEditable());
        y += text->frame().height();
    }
    EXPECT_EQ(block->frame().height(), y);
    EXPECT_EQ(piece(0, 1)->originalString, line) << "the leading line break is cleaned away";
}

// Restyling at another size starts again from the piece's markup: bold, links and headings come
// out as in the first drawing, only larger, with the heading centred.
TEST_F(NewsDetailBodyTest, AFontChangeStylesTheBodyAgainFromItsMarkup)
{
    const std::string markup = R"([h3]Head[h3]
ab[b]cd[/b]ef [URL]{"s":"Link","t":"http://x.test/a"}[URL] and [b]gh[/b])";
    answer(markup);
    auto text = piece(0, 0);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text->attributedText(), ArticleMarkup::style(markup, 17).text);
    const double before = text->frame().height();

    // Setting the size alone is not enough; refreshBaseView applies it. It has to go back to the
    // markup, because the drawn string no longer holds the marks for bold, link and heading.
    screen->fusingfont = 23;
    screen->refreshBaseView();
    EXPECT_EQ(text->attributedText()->string(), "Head\nabcdef Link and gh");
    EXPECT_EQ(*text->attributedText(), ArticleMarkup::style(markup, 23, true).text);
    EXPECT_GT(text->frame().height(), before);
    EXPECT_EQ(body(5000)->frame().height(), text->frame().height());
    EXPECT_EQ(screen->contentCoverView->frame().height(), 10 + text->frame().height() + 10);
    // One link in the text, two entries: the list grows with each drawing and is not cleared by
    // the next.
    EXPECT_EQ(screen->body()->links().size(), 2u) << "each drawing records its links";
}

TEST_F(NewsDetailBodyTest, ATappedLinkOpensOneWebPage)
{
    answer(R"(see [URL]{"s":"Name","t":"http://x.test/a?b=1","m":"web"}[URL])");
    auto text = piece(0, 0);
    ASSERT_TRUE(text);
    // The link's name starts at 4, after the word see and a space, and is 4 long. The delegate
    // answers false for both addresses, so the text view does not open the link itself; the
    // delegate pushes the page, and only for an address the body has recorded.
    EXPECT_FALSE(text->delegate().lock()->textView_shouldInteractWithURL_inRange(*text, "http://x.test/other", { 4, 4 }));
    EXPECT_EQ(navigation->viewControllers().back(), screen) << "an address without an entry opens nothing";

    EXPECT_FALSE(text->delegate().lock()->textView_shouldInteractWithURL_inRange(*text, "http://x.test/a?b=1", { 4, 4 }));
    auto page = std::dynamic_pointer_cast<CustomWebViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(page);
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_EQ(page->showUrl, "http://x.test/a?b=1");
    EXPECT_EQ(page->shareTitle, "Name");
    EXPECT_EQ(page->shareIconUrl, "");
    EXPECT_EQ(page->urlType, 2);
    EXPECT_TRUE(page->ndate);
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
}

TEST_F(NewsDetailBodyTest, APinchChangesTheSizeShowsTheBadgeAndStoresTheSizeWhenItEnds)
{
    answer("正文[b]加粗[/b]");
    EXPECT_EQ(screen->fusingfont, 17);
    EXPECT_EQ(defaults.doubleValue(SystemSettingsView::kDetailFontKey), 17) << "nothing stored: 17 is stored";
    EXPECT_EQ(defaults.integer(SystemSettingsView::kSettingsFontKey), 50);

    // A pinch is measured from the size it began with: 1.15 is the limit and not enough, 1.3 gives
    // 17 + 3 = 20, and 1.05 in the same pinch gives 17 again. Only its end moves the starting
    // size, finitialfont, and stores the result.
    auto move = [&](ui::GestureRecognizer::State state, double scale) {
        screen->pinScaled(scale, state == ui::GestureRecognizer::State::Ended);
    };
    const double small = piece(0, 0)->frame().height();
    move(ui::GestureRecognizer::State::Changed, 1.15);
    EXPECT_FALSE(screen->fontView) << "the threshold itself changes nothing";
    move(ui::GestureRecognizer::State::Changed, 1.3);
    EXPECT_EQ(screen->fusingfont, 20);
    ASSERT_TRUE(screen->fontView);
    EXPECT_EQ(screen->fontView->superview(), screen->view());
    EXPECT_EQ(screen->fontView->contentLabel->text(), "大号");
    EXPECT_GT(piece(0, 0)->frame().height(), small) << "the body is laid out at the new size";
    move(ui::GestureRecognizer::State::Changed, 1.05);
    EXPECT_EQ(screen->fusingfont, 17);
    // The change to 1.2 comes 1.5 s after the one before, and 1.9 s later the badge is still up.
    // Ending at the same scale is no change, so the 2 s run on: 1.9 + 0.1 reaches them, and 0.2
    // more covers the fade.
    process.advance(1.5);
    move(ui::GestureRecognizer::State::Changed, 1.2);
    process.advance(1.9);
    EXPECT_EQ(screen->fontView->superview(), screen->view()) << "each change restarts the 2 s";
    move(ui::GestureRecognizer::State::Ended, 1.2);
    EXPECT_EQ(screen->finitialfont, 20);
    // Read again from storage, so a value still held only in memory would be lost here. Two keys
    // are kept in step: size 17 goes with 50 for the settings, size 20 with 75.
    defaults.reload(); // written out at once
    EXPECT_EQ(defaults.doubleValue(SystemSettingsView::kDetailFontKey), 20);
    EXPECT_EQ(defaults.integer(SystemSettingsView::kSettingsFontKey), 75);
    process.advance(0.1 + 0.2);
    EXPECT_FALSE(screen->fontView->superview()) << "gone 2 s after the last change and its fade";

    // From 20 a pinch outwards reaches 23, beyond which only the badge shows.
    move(ui::GestureRecognizer::State::Changed, 1.3);
    move(ui::GestureRecognizer::State::Ended, 1.3);
    move(ui::GestureRecognizer::State::Changed, 2);
    EXPECT_EQ(screen->fusingfont, 23);
    EXPECT_EQ(screen->fontView->contentLabel->text(), "超大号");
    EXPECT_EQ(screen->fontView->superview(), screen->view());
}

TEST_F(NewsDetailBodyTest, AStoredSizeOffTheFourIsUsedAsItIs)
{
    defaults.set(SystemSettingsView::kDetailFontKey, 15.0);
    answer("正文");
    EXPECT_EQ(screen->fusingfont, 15);
    EXPECT_EQ(*piece(0, 0)->attributedText(), ArticleMarkup::style("正文", 15).text);
    // The step of 3 is added to the stored size, 15 to 18, and not moved to the nearest named one,
    // so the badge has no word for it.
    screen->pinScaled(1.2, false);
    EXPECT_EQ(screen->fusingfont, 18);
    EXPECT_EQ(screen->fontView->contentLabel->text(), "") << "a size without a name";
}

TEST_F(NewsDetailBodyTest, ThePinchGuideShowsOnceAndATapRemovesIt)
{
    answer("正文");
    auto guide = screen->pinGuideView;
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->superview(), window);
    EXPECT_EQ(guide->frame(), window->bounds());
    // The stored key, not the screen, remembers that the guide was shown, so the second screen
    // below finds it and shows none. The guide lies on the window rather than in the screen's own
    // view, so it has to be taken away by itself.
    EXPECT_EQ(defaults.string(ArticleFont::kGuideShownKey), "whatever");
    screen->hidePinGuideView();
    process.advance(0.5);
    EXPECT_FALSE(guide->superview());
    EXPECT_FALSE(screen->pinGuideView);

    auto second = std::make_shared<NewsDetailViewController>();
    open(second);
    process.runUntilIdle();
    EXPECT_FALSE(second->pinGuideView);
}

TEST_F(NewsDetailBodyTest, TheAbstractBoxFitsItsText)
{
    answer("正文", {}, "摘要");
    auto box = screen->graySubjectLabelCover;
    ASSERT_TRUE(box);
    // 24 is the room around the text. The line at the foot is 0.5 high, so it starts at h + 24 -
    // 0.5 = h + 23.5.
    const double h = box->frame().height() - 24;
    EXPECT_GT(h, 0);
    EXPECT_EQ(box->frame(), (ui::Rect { 10, 0, 300, h + 24 }));
    ASSERT_EQ(box->subviews().size(), 2u);
    EXPECT_EQ(box->subviews()[1]->frame(), (ui::Rect { 0, h + 23.5, 300, 0.5 }));

    auto second = std::make_shared<NewsDetailViewController>();
    answer("正文", {}, "", second);
    // Without an abstract the box still exists but has no height.
    EXPECT_EQ(second->graySubjectLabelCover->frame(), (ui::Rect { 13, 0, 294, 0 }));
}

namespace {

// About 20,000 units: paragraphs of 400 characters under headings, a link now and then, a
// picture after every fourth paragraph (so each chunk is longer than one text view holds).
std::string longBody(std::vector<std::string>& pictures)
{
    // Pictures follow paragraphs 3, 7 and so on to 47, twelve in all. Two paragraphs come after
    // the last, so there are thirteen chunks, none of them blank, as expectColumn needs. The
    // addresses are appended to the caller's list in marker order, so it has to be empty at the
    // start.
    std::string text;
    for (int p = 0; p < 50; ++p) {
        if (p % 10 == 0)
            text += "[h3]第" + std::to_string(p / 10 + 1) + "部分[h3]\n";
        text += "\u3000\u3000";
        for (int s = 0; s < 20; ++s)
            text += s == 7 ? "[b]市民表示出行更方便了[/b]" : "列车首次以自身动力跑完南段全程的";
        if (p % 7 == 3)
            text += R"([URL]{"s":"专题","t":"http://x.test/zt","m":"web"}[URL])";
        text += "\n";
        if (p % 4 == 3) {
            text += "[QOIMG]";
            pictures.push_back("http://img.test/" + std::to_string(p) + ".jpg");
        }
    }
    return text;
}

// Every view of the column, depth first: its tag and frame, and a text view's text.
void collectShape(const ui::View& view, std::vector<std::string>& shape)
{
    // Numbers go in as text with six decimals, so two columns are equal when they match to that
    // precision. The list holds no views, so it can be compared after the screen it was taken from
    // is closed.
    const ui::Rect f = view.frame();
    std::string line = std::to_string(view.tag()) + " " + std::to_string(f.minX()) + "," + std::to_string(f.minY()) + " "
        + std::to_string(f.width()) + "x" + std::to_string(f.height());
    if (auto* text = dynamic_cast<const DetailTextView*>(&view))
        line += " " + text->attributedText()->string();
    shape.push_back(line);
    for (const auto& child : view.subviews())
        collectShape(*child, shape);
}

std::vector<std::string> columnShape(const ui::View& column)
{
    std::vector<std::string> shape;
    collectShape(column, shape);
    return shape;
}

}

// A long body shows more than a screen in the turn its article arrives and grows at its end in
// later turns; a font change on the way styles the rest as it restyled the top. At the end every
// piece of every chunk stands in order, stacked without holes, and the table's row fits it.
TEST_F(NewsDetailBodyTest, ALongBodyShowsItsTopAtOnceAndTheRestInLaterTurnsUntilItIsWhole)
{
    std::vector<std::string> pictures;
    const std::string text = longBody(pictures);
    open(screen);
    nlohmann::json variable { { "id", "7" }, { "title", "标题" }, { "ntime", "2016-03-05 08:07:09" }, { "text", text }, { "img", pictures } };
    ASSERT_TRUE(transport.respondLatest(200, nlohmann::json { { "variable", variable } }.dump()));
    // Stops at the turn in which the article is there; running until idle would finish the
    // building and leave nothing to see of the state in between.
    ASSERT_TRUE(process.loop().runUntil([&] { return screen->ndUnit() != nullptr; }, 10));
    ASSERT_TRUE(screen->body()->building());
    const double top = screen->contentCoverView->frame().height();
    EXPECT_GT(top, 568) << "more than a screen at once";

    // Changed while only part of the column exists: the drawn pieces are styled again, and the
    // ones still to come must take 23 from the start, or the sizes would mix.
    screen->fusingfont = 23;
    screen->refreshBaseView();
    process.runUntilIdle();
    EXPECT_FALSE(screen->body()->building());
    EXPECT_GT(screen->contentCoverView->frame().height(), top);

    // The article's text as the model keeps it.
    ASSERT_EQ(ArticleBody::chunks(screen->ndUnit()->text).size(), pictures.size() + 1);
    expectColumn(pictures.size(), [](const auto& shown) {
        EXPECT_EQ(*shown->attributedText(), ArticleMarkup::style(shown->originalString, 23, true).text);
    });
}

// The turn a long body arrives in measures its top only as far as the screen shows it; the turns
// after measure it whole, so that the built column is the one a single pass makes: every piece as
// tall as its whole text, in order, stacked without holes.
TEST_F(NewsDetailBodyTest, ABodyBuiltAcrossTurnsEndsWithEveryPieceAsTallAsItsWholeText)
{
    std::vector<std::string> pictures;
    open(screen);
    // The clauses of a braced list are evaluated in order, so longBody fills pictures before the
    // img entry copies it. With img ahead of text the article would have markers and no addresses.
    nlohmann::json variable { { "id", "7" }, { "title", "标题" }, { "ntime", "2016-03-05 08:07:09" }, { "text", longBody(pictures) },
        { "img", pictures } };
    ASSERT_TRUE(transport.respondLatest(200, nlohmann::json { { "variable", variable } }.dump()));
    ASSERT_TRUE(process.loop().runUntil([&] { return screen->ndUnit() != nullptr; }, 10));
    EXPECT_GT(screen->contentCoverView->frame().height(), 568) << "more than a screen at once";
    process.runUntilIdle();
    ASSERT_FALSE(screen->body()->building());

    // With no practical limit on height, sizeThatFits gives the whole text's height at the piece's
    // width. A piece left at a first partial measure would be shorter.
    expectColumn(pictures.size(), [](const auto& shown) {
        EXPECT_EQ(shown->frame().height(), shown->sizeThatFits({ shown->frame().width(), std::numeric_limits<float>::max() }).height);
    });
}

// The stored copy of a long article, read on the next opening, lays the body out as the server's
// reply did.
TEST_F(NewsDetailBodyTest, ALongArticlesStoredCopyOpensAsTheServersReplyShowedIt)
{
    std::vector<std::string> pictures;
    const std::string text = longBody(pictures);
    answer(text, pictures);
    const auto shown = columnShape(*screen->contentCoverView);
    navigation->popViewControllerAnimated(false);
    process.runUntilIdle();

    auto again = std::make_shared<NewsDetailViewController>();
    open(again); // the server is asked, and does not answer
    // The unit can only come from the stored copy, since the new request has no reply.
    ASSERT_TRUE(again->ndUnit());
    EXPECT_FALSE(again->body()->building());
    EXPECT_EQ(columnShape(*again->contentCoverView), shown);
}

// A screen closed while its body is being built builds no more of it.
TEST_F(NewsDetailBodyTest, AScreenClosedWhileItsBodyIsBuiltBuildsNoMore)
{
    std::vector<std::string> pictures;
    // An article of its own, since the fixture keeps a strong reference to screen, and the test is
    // that this one really goes away.
    auto article = std::make_shared<NewsDetailViewController>();
    open(article);
    nlohmann::json variable { { "id", "7" }, { "title", "标题" }, { "ntime", "2016-03-05 08:07:09" }, { "text", longBody(pictures) },
        { "img", pictures } };
    ASSERT_TRUE(transport.respondLatest(200, nlohmann::json { { "variable", variable } }.dump()));
    ASSERT_TRUE(process.loop().runUntil([&] { return article->ndUnit() != nullptr; }, 10));
    ASSERT_TRUE(article->body()->building());
    auto column = article->contentCoverView;
    const double height = column->frame().height();

    std::weak_ptr<NewsDetailViewController> gone = article;
    navigation->popViewControllerAnimated(false);
    // With the stack's and the test's references dropped, pending building work must not keep the
    // article alive, and the turns that remain must leave the column as it was. The column is held
    // separately so that its height can still be read.
    article.reset();
    process.runUntilIdle();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(column->frame().height(), height);
}
