/*
 * Runs a TopicLoader against a fake transport and compares the exact order of the calls it makes
 * on its page. open() sends a request that stays pending until answer() or a failure is delivered
 * and the process has run until idle; page.take() then returns what the page heard. Two replies
 * stop the loading halfway: "need_login" waits for loginSucceeded(), "no_rights" for the page's
 * next appearing().
 */
#include "Special/TopicLoader.h"

#include "Model/Entity/SpecialType.h"
#include "Shell/Base/AppState.h"
#include "platform/net/HttpTransport.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// The page as the loader sees it: every call as one line, in order.
struct RecordingTopicPage : TopicLoader::Screen {
    std::vector<std::string> heard;
    bool waiting = false;

    // Records changes only, so a repeated call with the same value leaves no line and the expected
    // lists need not count repeats.
    void showWaiting(bool shown) override
    {
        if (shown != waiting)
            heard.push_back(shown ? "waiting" : "done waiting");
        waiting = shown;
    }
    void showError(const std::string& text) override { heard.push_back("error " + text); }
    // Leaves no trace, so no list in these tests says when an error is hidden.
    void hideError() override { }
    void endPullDown() override { heard.push_back("end pull"); }
    void pushLogin() override { heard.push_back("login"); }
    void pushProfileCompletion() override { heard.push_back("profile"); }
    void showTitle(const std::string& title) override { heard.push_back("title " + title); }
    void rebuildTypeBar() override { heard.push_back("type bar"); }
    void showEmptyTip(bool shown) override { heard.push_back(shown ? "empty tip" : "no tip"); }
    void reloadTable() override { heard.push_back("reload"); }

    // Hands over the lines and empties the record, so each comparison covers just the calls since
    // the last take().
    std::vector<std::string> take() { return std::exchange(heard, {}); }
};

// Blocks are named 块0, 块1 and so on, with no items inside. With 0 blocks the reply still carries
// "blocks", as an empty array.
std::string topicReply(const std::string& title, size_t blocks, int showtype = 1)
{
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < blocks; ++i)
        list.push_back({ { "typeid", i }, { "name", "块" + std::to_string(i) }, { "style", 1 }, { "data", nlohmann::json::array() } });
    return nlohmann::json { { "Message", { { "messageval", "succeed" } } },
        { "variable", { { "title", title }, { "abstract", "摘要" }, { "banner", "b.jpg" }, { "thumb", "t.jpg" }, { "showtype", showtype }, { "blocks", list } } } }
        .dump();
}

// Has "level" at the top and neither "Message" nor "variable", unlike a topic's reply.
std::string gateReply(const std::string& level) { return nlohmann::json { { "level", level }, { "error", "请先登录" } }.dump(); }

struct TopicLoaderTest : ::testing::Test {
    testsupport::TestProcess process;
    // Refers into process, which must therefore be declared before it.
    testsupport::FakeTransport& transport = process.transport(); // installed before any request
    // The loader is given this page by reference. As a fixture member it outlives the loaders that
    // the tests hold as locals.
    RecordingTopicPage page;

    // Returns with the first request sent and unanswered. The caller has to keep the pointer for
    // as long as a reply should find its loader.
    std::shared_ptr<TopicLoader> open(const std::string& id = "3001")
    {
        auto loader = TopicLoader::create(id, page);
        loader->load();
        return loader;
    }
    void answer(const std::string& body)
    {
        // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
        ASSERT_TRUE(transport.respondLatest(200, body));
        process.runUntilIdle();
    }
};

}

TEST_F(TopicLoaderTest, AsksForTheTopicsOnePageWithItsIdEncoded)
{
    auto loader = open("3001");
    EXPECT_EQ(transport.last().url, "http://127.0.0.1:8080/kavu/news.php?m=zview&cid=3001&page=1");
    // An id that is no text (null) travels as nothing after "cid=".
    auto none = open("");
    EXPECT_EQ(transport.last().url, "http://127.0.0.1:8080/kavu/news.php?m=zview&cid=&page=1");
    // Unencoded, the "&" would end the id and start another parameter; as %26 it stays part of
    // "cid".
    EXPECT_EQ(TopicLoader::address("a&b", 1), "http://127.0.0.1:8080/kavu/news.php?m=zview&cid=a%26b&page=1");
}

TEST_F(TopicLoaderTest, AReplyShowsTheTopicWithItsBlocksAndTypeBar)
{
    auto loader = open();
    EXPECT_EQ(page.take(), (std::vector<std::string> { "waiting" }));
    answer(topicReply("城市更新", 3));
    // The pull-down is ended although none was started here: a reply ends it in any case. The
    // table is reloaded last, after the bar, the title and the tip are set.
    EXPECT_EQ(page.take(), (std::vector<std::string> { "done waiting", "type bar", "end pull", "title 城市更新", "no tip", "reload" }));
    EXPECT_EQ(loader->stitle(), "城市更新");
    EXPECT_EQ(loader->abstract(), "摘要");
    EXPECT_EQ(loader->bannerAddress(), "b.jpg");
    EXPECT_EQ(loader->thumbImgUrl(), "t.jpg");
    EXPECT_EQ(loader->sectionArray().size(), 3u);
    EXPECT_EQ(loader->typeBarNames(), (std::vector<std::string> { "块0", "块1", "块2" }));

    // A reload with blocks on screen shows no loading view.
    loader->load();
    EXPECT_TRUE(page.take().empty());
}

// The list must not keep rows of blocks a later reply no longer has.
TEST_F(TopicLoaderTest, AReplyWithoutBlocksShowsTheTipOverAnEmptiedList)
{
    auto loader = open();
    answer(topicReply("城市更新", 2));
    // Drops the calls of the first reply. The list below has no "waiting" because two blocks were
    // on screen when the second load began.
    page.take();
    loader->load();
    answer(topicReply("城市更新", 0));
    EXPECT_EQ(page.take(), (std::vector<std::string> { "type bar", "end pull", "title 城市更新", "empty tip", "reload" }));
    EXPECT_TRUE(loader->sectionArray().empty());
}

TEST_F(TopicLoaderTest, NeedLoginOpensTheLoginEndsThePullAndReloadsAfterALogin)
{
    auto loader = open();
    answer(gateReply("need_login"));
    EXPECT_EQ(page.take(), (std::vector<std::string> { "waiting", "done waiting", "end pull", "login" }));
    // Remembers what the login was opened for. loginSucceeded() acts on it once and sets it back
    // to -1.
    EXPECT_EQ(loader->gotoLoginType(), TopicLoader::kReloadAfterLogin);
    EXPECT_TRUE(loader->sectionArray().empty());
    // Backing out of the login leaves the page as it was.
    EXPECT_EQ(loader->appearing(AppState::shared()), TopicLoader::Appearance::Show);

    loader->loginSucceeded();
    EXPECT_EQ(loader->gotoLoginType(), -1);
    // No load() is called here: this reply can only fill the blocks because loginSucceeded() sent
    // the request itself.
    answer(topicReply("城市更新", 2));
    EXPECT_EQ(loader->sectionArray().size(), 2u);
    // A later login resumes nothing.
    page.take();
    // With nothing left to resume, the number of requests must stay the same after another login.
    const size_t sent = transport.requests().size();
    loader->loginSucceeded();
    EXPECT_EQ(transport.requests().size(), sent);
}

TEST_F(TopicLoaderTest, NoRightsOpensTheProfileAndTheReturnClosesOrReloads)
{
    // The shared state tells the loader whether the profile was completed. The first return below
    // counts on the flag still being false.
    auto& state = AppState::shared();
    auto loader = open();
    answer(gateReply("no_rights"));
    EXPECT_EQ(page.take(), (std::vector<std::string> { "waiting", "done waiting", "end pull", "profile" }));
    EXPECT_TRUE(loader->goCommitInfo());
    // Backed out of the profile screen: the page closes.
    EXPECT_EQ(loader->appearing(state), TopicLoader::Appearance::Close);

    // Completed: the page reloads once, and later returns leave it open.
    loader->load();
    answer(gateReply("no_rights"));
    state.setInfoCommit(true);
    // Reloading uses up both marks, the loader's own and the shared one, which is why the next
    // appearing() answers Show and does not reload again.
    EXPECT_EQ(loader->appearing(state), TopicLoader::Appearance::Reload);
    EXPECT_FALSE(loader->goCommitInfo());
    EXPECT_FALSE(state.infoCommit());
    EXPECT_EQ(loader->appearing(state), TopicLoader::Appearance::Show);
}

TEST_F(TopicLoaderTest, AFailureEndsThePullAndShowsTheRequestsText)
{
    auto loader = open();
    ASSERT_TRUE(transport.failLatest(net::UrlError::NotConnectedToInternet));
    process.runUntilIdle();
    // On a failure the pull ends before the waiting view goes; with a reply it is the other way
    // round.
    EXPECT_EQ(page.take(), (std::vector<std::string> { "waiting", "end pull", "done waiting", "error 抱歉，无法与服务端连接" }));

    // An unknown topic's reply carries no "variable".
    loader->load();
    // The transport succeeds with status 200, yet the loader treats the reply as a failure. The
    // page gets the general text, not the reply's "messagestr".
    answer(nlohmann::json { { "Message", { { "messageval", "topic_not_found" }, { "messagestr", "这个专题不存在" } } } }.dump());
    EXPECT_EQ(page.take(), (std::vector<std::string> { "waiting", "end pull", "done waiting", "error 数据请求失败" }));
}

// Another "level" carries no topic: the page shows the one it has again.
TEST_F(TopicLoaderTest, AnotherLevelShowsTheTopicAlreadyThere)
{
    auto loader = open();
    answer(topicReply("城市更新", 2));
    loader->load();
    // Has no title and no blocks, so the title and the two blocks checked next can only come from
    // the first reply.
    answer(gateReply("error"));
    EXPECT_EQ(loader->stitle(), "城市更新");
    EXPECT_EQ(loader->sectionArray().size(), 2u);
}
