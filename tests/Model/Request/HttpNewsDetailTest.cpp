/*
 * Checks how an HttpNewsDetail turns a reply body into a NewsDetailUnit and reports the outcome to
 * its delegate. Most tests hand fixture text straight to handleResult, one replays a stored text
 * through readLocalDetail, and the last sends a request through the fake transport. Every test
 * starts with a new process, delegate and request, then reads the recorded calls and the request's
 * public fields. Several tests feed a row of replies to the same request, so what the earlier
 * reply left behind is part of what they check.
 */
#include "Model/Request/HttpNewsDetail.h"

#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/PaperContentImageEntity.h"
#include "Model/Entity/Relation.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Util/SystemUtils.h"
#include "support/FakeTransport.h"
#include "support/RecordingDelegate.h"
#include "support/TestData.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string detailReply(const std::string& name)
{
    return testsupport::fixtureText("detail", name);
}

using testsupport::RecordingDelegate;

class HttpNewsDetailTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so both pointers are set when they
    // are linked.
    HttpNewsDetailTest() { request->delegate = delegate; }

    // Being declared first, it is built before the delegate and the request and destroyed after
    // them.
    testsupport::TestProcess process;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<HttpNewsDetail> request = std::make_shared<HttpNewsDetail>();
};

// std::get throws when the picture holds a record instead of an address, so a picture of the wrong
// kind fails the test rather than reading as empty text.
const std::string& address(const NewsDetailUnit::Image& image)
{
    return std::get<std::string>(image);
}

// Needs a picture that holds a non-null record. The reference points into the record owned by that
// picture, so it is good only as long as the article keeps it.
const PaperContentImageEntity& paperPicture(const NewsDetailUnit::Image& image)
{
    return *std::get<std::shared_ptr<PaperContentImageEntity>>(image);
}

}

TEST_F(HttpNewsDetailTest, FillsTheArticleWithItsPicturesVideoVotesRelatedArticlesAndAd)
{
    auto body = detailReply("article_full.json");
    request->handleResult(body);

    // An ASSERT, because the next line indexes the first call and must not run on an empty list.
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].finished);
    EXPECT_EQ(request->resultCode, 0);
    // The body is kept exactly as it came, ideographic spaces included, although the article's
    // text is cleaned.
    EXPECT_EQ(request->json, body);
    EXPECT_EQ(request->errorLevel, "");
    EXPECT_EQ(request->add_integral, 5);
    EXPECT_EQ(request->videoPic, "http://img.test/v/poster.jpg");
    EXPECT_EQ(request->videoUrl, "http://video.test/v/81234.mp4");

    ASSERT_TRUE(request->newsdetailunit);
    const auto& article = *request->newsdetailunit;
    EXPECT_EQ(article.aid, 81234);
    EXPECT_EQ(article.title, "青岛地铁三号线全线贯通");
    EXPECT_EQ(article.leadtitle, "历时五年");
    EXPECT_EQ(article.subtitle, "年底前开通试运营");
    EXPECT_EQ(article.time, "2016-03-05 08:07:09");
    EXPECT_EQ(article.src, "半岛都市报");
    EXPECT_EQ(article.author, "王涛");
    EXPECT_EQ(article.abstract, "地铁三号线今日全线贯通。");
    // Every pair of ideographic spaces goes, inside the text too; a run of three leaves one.
    EXPECT_EQ(article.text, "第一段正文。[img]0[/img]\n第二段正文，中间也有。\n　三个空格留一个，单个　不动。");
    EXPECT_EQ(article.thumbUrl, "http://img.test/thumb/81234.jpg");
    EXPECT_EQ(article.url, "http://m.test/news/81234.html");

    ASSERT_EQ(article.imgs.size(), 3u); // the object is skipped, the number kept as text
    EXPECT_EQ(address(article.imgs[0]), "http://img.test/a/1.jpg");
    EXPECT_EQ(address(article.imgs[1]), "http://img.test/a/2.jpg");
    EXPECT_EQ(address(article.imgs[2]), "3");
    ASSERT_EQ(article.picsgroup.size(), 2u);
    EXPECT_EQ(article.picsgroup[1]["alt"], "隧道");
    // video holds the value the reply sent, whatever its kind: an object here, a plain string in
    // the wrong-kinds test.
    EXPECT_EQ(article.video["file"], "http://video.test/v/81234.mp4");

    EXPECT_EQ(article.utime, "2016-03-05 09:00:00");
    EXPECT_EQ(article.join, 12);
    EXPECT_EQ(article.share, 1);
    EXPECT_EQ(article.comment, 1);
    EXPECT_EQ(article.cmtlogin, 0);
    EXPECT_EQ(article.cmtnum, 321);
    EXPECT_EQ(article.cmtstyle, 3);
    EXPECT_EQ(article.address, "市南区");
    EXPECT_EQ(article.sourceurl, "http://source.test/1");
    EXPECT_EQ(article.dnid, 81235);
    EXPECT_EQ(article.dntitle, "下一篇");
    EXPECT_EQ(article.unid, 81233);
    EXPECT_EQ(article.unthumb, "http://img.test/un.jpg");

    ASSERT_TRUE(article.adBlockUnit);
    EXPECT_EQ(article.adBlockUnit->func, "web");
    EXPECT_EQ(article.adBlockUnit->funcstr, "http://ad.test/landing");
    EXPECT_EQ(article.adBlockUnit->thumbImgaeUrl, "http://img.test/ad.jpg");
    EXPECT_FLOAT_EQ(article.adBlockUnit->ratio, 0.25f);
    EXPECT_EQ(article.adBlockUnit->title, "广告");

    ASSERT_EQ(article.relation.size(), 2u);
    const auto& related = *article.relation[0];
    EXPECT_EQ(related.func, "news");
    EXPECT_EQ(related.funcstr, "80001");
    EXPECT_EQ(related.title, "二号线最新进展");
    EXPECT_EQ(related.ntime, "2016-03-01 10:00:00");
    // The expected value comes from the same helper, so this checks that ntime was converted, not
    // what the conversion gives.
    EXPECT_EQ(related.inputtime, SystemUtils::dateByString("2016-03-01 10:00:00"));
    EXPECT_EQ(related.good, "15");
    EXPECT_EQ(related.cmtnum, ""); // a number is not taken
    EXPECT_EQ(related.showdate, 1);
    EXPECT_EQ(related.show_good, 1);
    EXPECT_EQ(related.intFunc, 0);
    EXPECT_EQ(article.relation[1]->func, "zt");

    ASSERT_EQ(article.cmts.size(), 1u);
    const auto& hot = *article.cmts[0];
    EXPECT_EQ(hot.sortid, "c1");
    EXPECT_EQ(hot.docid, 81234);
    EXPECT_EQ(hot.status, 2);
    EXPECT_EQ(hot.support, "12");
    EXPECT_EQ(hot.reply, 1);
    // The expected text goes from string to date and back through the helpers, so the check holds
    // for whatever format stringByTime writes. The dereference needs the time to parse.
    EXPECT_EQ(hot.addtime, SystemUtils::stringByTime(*SystemUtils::dateByHMSString("2016-03-05 08:00:00")));

    EXPECT_EQ(article.remark_good, 10);
    EXPECT_EQ(article.remark_speechless, 2);
    EXPECT_EQ(article.remark_bad, 1);
    EXPECT_EQ(article.remark_sympathy, 0);
    EXPECT_EQ(article.remark, "good");

    ASSERT_EQ(article.voteArray.size(), 2u);
    const auto& vote = *article.voteArray[0];
    EXPECT_EQ(vote.voteid, "77");
    EXPECT_EQ(vote.sum, 30);
    EXPECT_EQ(vote.title, "你会坐三号线吗");
    EXPECT_EQ(vote.ntime, "2016-03-01");
    EXPECT_EQ(vote.isOpen, 1);
    EXPECT_EQ(vote.total, "30人参与");
    EXPECT_TRUE(vote.hasVoted);
    ASSERT_EQ(vote.optionItemsArray.size(), 2u);
    // Both sides are dereferenced or built in place, so the options are compared by value and not
    // by pointer.
    EXPECT_EQ(*vote.optionItemsArray[0], (VoteOptionUnit { "1", "会", 20 }));
    EXPECT_FALSE(article.voteArray[1]->hasVoted); // "is_voted" 2
    EXPECT_TRUE(article.voteArray[1]->optionItemsArray.empty());
}

TEST_F(HttpNewsDetailTest, ReadsPrintedPaperPicturesAsRecordsWithTheirSizes)
{
    // The flag is consulted while the reply is parsed, so it has to be set before handleResult.
    request->showPaper = true;
    request->handleResult(detailReply("paper_article.json"));

    ASSERT_TRUE(request->newsdetailunit);
    const auto& article = *request->newsdetailunit;
    EXPECT_EQ(article.aid, 5501);
    EXPECT_EQ(article.text, "纸媒正文。"); // "text" was empty, so "content", cleaned the same way
    ASSERT_EQ(article.imgs.size(), 3u);
    // The last number is 0 in the second and third records and the text is empty in the third, yet
    // each still takes its place in the list.
    EXPECT_EQ(paperPicture(article.imgs[0]), (PaperContentImageEntity { "http://paper.test/1.jpg", "第一张", 640, 480 }));
    EXPECT_EQ(paperPicture(article.imgs[1]), (PaperContentImageEntity { "http://paper.test/2.jpg", "第二张", 640, 0 }));
    EXPECT_EQ(paperPicture(article.imgs[2]), (PaperContentImageEntity { "http://paper.test/3.jpg", "", 800, 0 }));
    // No video object: the video fields keep what they had.
    EXPECT_EQ(request->videoUrl, "");

    // The same reply read as a plain article keeps only the addresses it holds.
    request->showPaper = false;
    request->handleResult(detailReply("paper_article.json"));
    // Three records before, one address now: the pictures are rebuilt for each reply and not added
    // to the earlier ones.
    ASSERT_EQ(request->newsdetailunit->imgs.size(), 1u);
    EXPECT_EQ(address(request->newsdetailunit->imgs[0]), "not a picture");
}

TEST_F(HttpNewsDetailTest, ABrokenReplyLeavesTheArticleOnScreenAsItWas)
{
    auto good = detailReply("article_full.json");
    request->handleResult(good);
    // A second reference to the article. Comparing against it later tells whether the request
    // still holds the very same object, not merely an equal one.
    auto shown = request->newsdetailunit;

    struct Case {
        const char* fixture;
        const char* text;
    } cases[] = {
        { "not_json.html", "数据请求失败" },
        { "title_number.json", "数据请求失败" },
        { "no_variable.json", "文章已删除" },
    };
    // The calls pile up over the loop, so back() is the one for the current case. The fixture name
    // is streamed into each check because the line number alone would not tell the cases apart.
    for (const auto& c : cases) {
        request->handleResult(detailReply(c.fixture));
        ASSERT_FALSE(delegate->calls.back().finished) << c.fixture;
        EXPECT_EQ(request->resultCode, -1) << c.fixture;
        EXPECT_EQ(request->errorMsg, c.text) << c.fixture;
        EXPECT_EQ(request->newsdetailunit, shown) << c.fixture;
        EXPECT_EQ(request->newsdetailunit->title, "青岛地铁三号线全线贯通") << c.fixture;
        // The kept body still belongs to the kept article: a failed reply replaces neither.
        EXPECT_EQ(request->json, good) << c.fixture;
        EXPECT_EQ(request->videoUrl, "http://video.test/v/81234.mp4") << c.fixture;
    }

    // Without a server text the failure has the common one; a JSON value that is not an
    // object is no reply either.
    for (const char* body : { R"({"Message": {"messagestr": ""}})", R"({"variable": []})", "[1,2]", "\"text\"", "" }) {
        request->handleResult(body);
        EXPECT_EQ(request->errorMsg, "数据请求失败") << body;
        EXPECT_EQ(request->newsdetailunit, shown) << body;
    }
}

TEST_F(HttpNewsDetailTest, AGateSucceedsWithItsLevelAndLeavesTheArticleForTheNextReplyToClear)
{
    request->handleResult(detailReply("article_full.json"));
    auto shown = request->newsdetailunit;

    for (const char* gate : { "gate_need_login.json", "gate_no_rights.json" }) {
        request->handleResult(detailReply(gate));
        // A gate counts as finished with code 0, so a screen has to look at errorLevel to tell it
        // from a new article.
        EXPECT_TRUE(delegate->calls.back().finished) << gate;
        EXPECT_EQ(request->resultCode, 0) << gate;
        EXPECT_EQ(request->newsdetailunit, shown) << gate;
    }
    // Both gates went through the same request, so the level and the text are those of the last
    // one.
    EXPECT_EQ(request->errorLevel, "no_rights");
    EXPECT_EQ(request->errorString, "请完善资料");

    // The level belongs to the reply that carried it.
    request->handleResult(detailReply("article_full.json"));
    EXPECT_EQ(request->errorLevel, "");
    // A good reply makes a new article. Since shown still owns the old one, its address cannot
    // have been reused, and differing pointers prove a new object.
    EXPECT_NE(request->newsdetailunit, shown);

    // An empty level is no gate.
    request->handleResult(R"({"level": "", "variable": {"title": "标题"}})");
    EXPECT_EQ(request->errorLevel, "");
    // The level was already empty before this reply, so it is the title that proves the reply was
    // read as an article.
    EXPECT_EQ(request->newsdetailunit->title, "标题");
}

TEST_F(HttpNewsDetailTest, FieldsOfTheWrongKindLeaveDefaultsAndTheArticleStillFills)
{
    request->handleResult(detailReply("wrong_kinds.json"));

    ASSERT_TRUE(delegate->calls.back().finished);
    ASSERT_TRUE(request->newsdetailunit);
    // A default unit with only the two expected differences, so a wrong-kind value that slipped
    // into another compared field makes the comparison fail.
    NewsDetailUnit expected;
    expected.title = "只有标题是对的";
    expected.video = "no video"; // kept as sent
    EXPECT_EQ(*request->newsdetailunit, expected);
    EXPECT_EQ(request->add_integral, 0);
    EXPECT_EQ(request->videoPic, "");
}

TEST_F(HttpNewsDetailTest, ReplaysAStoredCopyBeforeReturningAndNothingForAnEmptyText)
{
    // False means that there was nothing to replay, and then the delegate is not called either.
    EXPECT_FALSE(request->readLocalDetail(""));
    EXPECT_TRUE(delegate->calls.empty());

    auto stored = detailReply("article_full.json");
    EXPECT_TRUE(request->readLocalDetail(stored));
    // The loop is not run in this test, so the call was made inside readLocalDetail.
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].finished);
    EXPECT_EQ(request->newsdetailunit->aid, 81234);
    EXPECT_EQ(request->json, stored);

    // A stored copy that no longer parses is reported like a server reply.
    EXPECT_TRUE(request->readLocalDetail("{broken"));
    ASSERT_EQ(delegate->calls.size(), 2u);
    EXPECT_FALSE(delegate->calls[1].finished);
}

TEST_F(HttpNewsDetailTest, ParsesTheServersAnswerOnTheLoop)
{
    testsupport::FakeTransport& fake = process.transport();
    request->url = "http://api.test/kavu/news.php?m=detail&id=81234";
    request->startAFAsynHttpFormData(SystemUtils::deviceInfo());
    // The request must be started before there is one to answer, and the loop has to run before
    // the checks, since the reply is handled there.
    fake.respond(200, detailReply("article_full.json"));
    process.runUntilIdle();

    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].finished);
    EXPECT_EQ(request->newsdetailunit->title, "青岛地铁三号线全线贯通");
}
