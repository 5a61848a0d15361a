/*
 * Runs the client's own request and parser classes against a DemoServer started inside the test
 * and checks the parsed models as well as what the server recorded. A test fills in the server's
 * options, calls startServer, which points ApiConfig at the new address, and then sends requests
 * whose outcome arrives on the test's event loop through a recording delegate. Where a test needs
 * the raw reply or a second thread it uses a plain httplib client with parameters copied
 * beforehand. Comments, votes and accounts live in the running server, so the order of requests
 * within a test matters.
 */
#include "demo-server/CommonParameters.h"
#include "demo-server/DemoApi.h"
#include "demo-server/DemoHostile.h"
#include "demo-server/DemoLongTexts.h"
#include "demo-server/DemoServer.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/FlashUnit.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Entity/NoticeUnit.h"
#include "Model/Entity/PaperContentImageEntity.h"
#include "Model/Entity/Relation.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Entity/Subject_textEntity.h"
#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpMessage.h"
#include "Model/Request/HttpNewsComment.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/HttpNewsList.h"
#include "Model/Request/HttpSpecialTopic.h"
#include "Model/Request/HttpSubmitComment.h"
#include "Model/Request/HttpSubmitRegistration.h"
#include "Model/Request/HttpUpdate.h"
#include "Model/Request/HttpVote.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/MTRequest.h"
#include "Model/Request/MTRequestDelegate.h"
#include "Model/Request/NewAccountUnit.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/HttpTransport.h"
#include "platform/services/MediaEngine.h"
#include "support/RecordingDelegate.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using demo::DemoHostile;
using demo::DemoServer;

namespace {

// The bound turns a reply that does not come into a failed expectation instead of a test that
// hangs.
constexpr double kLimit = 20.0; // seconds of real time a loopback exchange may take

// Keeps the reply bodies in the order they arrive; send() compares the count before and after its
// request to recognise its own reply.
class BodyDelegate : public MTRequestDelegate {
public:
    std::vector<std::string> bodies;
    void finishLoad_withData(const std::shared_ptr<MTRequest>&, const std::string& data) override { bodies.push_back(data); }
};

// The text at the JSON pointer, or "" when there is none.
std::string textAtPointer(const nlohmann::json& json, const std::string& pointer)
{
    // The pointer must be empty or begin with a slash, otherwise this constructor throws.
    const nlohmann::json::json_pointer at(pointer);
    // A value of another type also gives "", so comparing with "1001" proves that the field is a
    // string and not a number. A body that did not parse arrives here as JSON null, which contains
    // no pointer, and gives "" as well.
    return json.contains(at) && json[at].is_string() ? json[at].get<std::string>() : std::string();
}

// The rows are variants. The result is null when the row holds another type, such as a question,
// so a caller that expects news has to check it or be sure of the row.
std::shared_ptr<NewsUnit> newsAt(const HttpNewsList& list, size_t index)
{
    auto* unit = std::get_if<std::shared_ptr<NewsUnit>>(&list.newsListArray.at(index));
    return unit ? *unit : nullptr;
}

// Runs the real model parsers against the demo server over the loopback, with the real transport
// and the client's own common parameters.
class DemoServerTest : public ::testing::Test {
protected:
    // Left to themselves the members would go in reverse order of declaration, which takes the
    // server down before the process whose connections it still serves.
    ~DemoServerTest() override
    {
        // The process and its transport go first: closing its connections lets the server stop at once.
        process.end();
        // The log mutex, condition and lines are declared after the server and would be destroyed
        // before it, while its threads may still call the log callback that uses them. Resetting
        // the server here ends those calls first.
        server.reset();
    }

    // Can be called again within a test: the new server takes the place of the old one and
    // ApiConfig follows it. Faults and gates that should hold from the first request belong in the
    // options.
    void startServer(DemoServer::Options options = {})
    {
        server = std::make_unique<DemoServer>(std::move(options));
        // A failed assertion returns from this helper alone, so the calling test runs on with
        // ApiConfig still at its former address.
        ASSERT_TRUE(server->start()) << server->errorText();
        // The address is read after start(), once the server listens. URLs built with
        // ApiConfig::apiUrl before this call would point elsewhere.
        ApiConfig::setServer(server->baseUrl());
    }

    // Posts a form request with the common parameters and `fields`, and waits for its outcome.
    template<typename Request>
    std::shared_ptr<Request> post(const std::string& scriptAndQuery, SystemUtils::Params fields = {},
        std::function<void(Request&)> configure = {})
    {
        auto request = std::make_shared<Request>();
        request->url = ApiConfig::apiUrl(scriptAndQuery);
        request->delegate = delegate;
        // Settings that steer the parser, such as page, topKey or isAsk, have to be in place
        // before the request starts.
        if (configure)
            configure(*request);
        // Three layers make up the form. insert() keeps a name that is already there, so moreInfo
        // wins over deviceInfo, while the assignment in the loop below replaces either. A test
        // that passes "token" therefore sends its own token instead of the valid one.
        auto params = RequestParams::moreInfo();
        // The range is taken from two calls, so deviceInfo() has to return a reference to the same
        // map both times.
        params.insert(SystemUtils::deviceInfo().begin(), SystemUtils::deviceInfo().end());
        for (auto& [name, value] : fields)
            params[name] = value;
        // Counted before the start, so that an outcome delivered during the call itself is not
        // missed.
        const size_t before = delegate->calls.size();
        request->startAFAsynHttpFormData(params);
        // The wait runs the test's event loop, where the outcome is delivered. After a timeout the
        // request is still returned, and lastFinished() then speaks of the call before it.
        EXPECT_TRUE(process.loop().runUntil([&] { return delegate->calls.size() > before; }, kLimit)) << scriptAndQuery;
        return request;
    }

    // Sends a general request (which adds the common parameters itself) and gives the reply body.
    std::string send(const std::string& url, MTRequest::Params fields = {})
    {
        auto request = std::make_shared<MTRequest>();
        request->method = "POST";
        request->URL = url;
        request->delegate = bodies;
        request->paramsFromDictionary(fields);
        // The delegate is shared by the general requests of a test, so the reply is recognised by
        // the growth of the list and not by its being non-empty.
        const size_t before = bodies->bodies.size();
        request->sendAsynchRequest();
        EXPECT_TRUE(process.loop().runUntil([&] { return bodies->bodies.size() > before; }, kLimit)) << url;
        // After a timeout the last body would belong to an earlier request, so the result is ""
        // instead.
        return bodies->bodies.size() > before ? bodies->bodies.back() : std::string();
    }

    nlohmann::json sendJson(const std::string& url, MTRequest::Params fields = {})
    {
        // A body that is not JSON becomes JSON null. Calling value() on that throws, so a test
        // fails there instead of passing on a default.
        return base::Json::parse(send(url, std::move(fields))).value_or(nullptr);
    }

    // Later calls of post() and send() gather their parameters anew and so act for this user. The
    // member `common` was made earlier and keeps the parameters from before the login, so
    // statusOf() and bodyOf() do not.
    void logIn(const std::string& name, const std::string& password)
    {
        auto login = post<LoginHttp>("user.php?m=login", { { "username", name }, { "password", password } });
        ASSERT_TRUE(login->data) << login->errorMsg;
        // Makes the parsed user the client's active one; the login request by itself leaves that
        // to the caller.
        ASSERT_TRUE(LoginHttp::resetActiveUser({ login->data }));
    }

    // Tells whether the latest outcome was a success. It is false when there has been no call yet,
    // and it can describe only one request, so it must be read before the next post.
    bool lastFinished() const { return !delegate->calls.empty() && delegate->calls.back().finished; }

    // Posts the common parameters to the path on the server over a connection of its own, from
    // any thread; the HTTP status, or -1 when no answer came within `wait` seconds.
    int statusOf(const std::string& path, int wait = 20) const
    {
        // Uses a client of its own and reads just the server's address and `common`, without the
        // event loop, so a worker thread can call it while the test's thread waits for the log.
        httplib::Client client(server->baseUrl());
        client.set_read_timeout(wait, 0);
        // Without keep-alive the connection closes after the reply, and no server thread stays
        // behind waiting for a further request on it.
        client.set_keep_alive(false);
        httplib::Params form;
        for (const auto& [name, value] : common)
            form.emplace(name, value);
        auto result = client.Post(path.c_str(), form);
        // The result is empty when the connection fails or the read times out; an HTTP error such
        // as 404 still is an answer and gives its status.
        return result ? result->status : -1;
    }

    // The body of the same post with `fields` added; "" when no answer came.
    std::string bodyOf(const std::string& path, const SystemUtils::Params& fields = {}) const
    {
        httplib::Client client(server->baseUrl());
        client.set_read_timeout(20, 0);
        client.set_keep_alive(false);
        httplib::Params form;
        for (const auto& [name, value] : common)
            form.emplace(name, value);
        // httplib's form is a multimap, so a field named like a common parameter would be sent
        // twice. Replacing a common parameter works through post(), not here.
        for (const auto& [name, value] : fields)
            form.emplace(name, value);
        auto result = client.Post(path.c_str(), form);
        return result ? result->body : std::string();
    }

    // Collects the server's log lines, from any of its threads.
    DemoServer::Options loggingOptions()
    {
        DemoServer::Options options;
        // The callback captures the fixture and runs on the server's threads, so the fixture's log
        // members have to outlive the server that holds these options.
        options.log = [this](const std::string& line) {
            {
                std::lock_guard lock(logMutex);
                logLines.push_back(line);
            }
            // The lock is released before the notification, so the waiting test does not wake only
            // to block on the mutex.
            logged.notify_all();
        };
        return options;
    }
    // Waits until the log holds `count` lines that start with `prefix`.
    bool waitForLog(const std::string& prefix, size_t count)
    {
        // The count covers the whole log since the fixture was made, also across a second server,
        // so callers pass a running total and not the number of new lines.
        std::unique_lock lock(logMutex);
        // The condition is checked before the first wait, so lines logged earlier count at once.
        // The thread blocks here without running the event loop, which suits requests sent by
        // statusOf() but not those of post().
        return logged.wait_for(lock, std::chrono::seconds(20), [&] {
            size_t found = 0;
            for (const auto& line : logLines)
                found += base::Text::hasPrefix(line, prefix) ? 1 : 0;
            return found >= count;
        });
    }

    // Members are initialised in the order of declaration, so the process exists before `common`
    // below asks the client for its parameters.
    testsupport::TestProcess process;
    std::shared_ptr<testsupport::RecordingDelegate> delegate = std::make_shared<testsupport::RecordingDelegate>();
    std::shared_ptr<BodyDelegate> bodies = std::make_shared<BodyDelegate>();
    std::unique_ptr<DemoServer> server;
    // The client's common parameters, made on the test's thread.
    SystemUtils::Params common = [] {
        // Built in the same way as in post(), but once for the fixture. Its time and token stay
        // those of this moment, and the helpers that read it from other threads do not change it.
        auto params = RequestParams::moreInfo();
        params.insert(SystemUtils::deviceInfo().begin(), SystemUtils::deviceInfo().end());
        return params;
    }();
    std::mutex logMutex;
    std::condition_variable logged;
    std::vector<std::string> logLines;
};

}

// With twenty rows to a page, the single row on page 3 means that channel 1 holds 20 + 20 + 1 = 41
// rows. The first page is checked for its head and mix of rows, the last one for the absence of
// both head lists.
TEST_F(DemoServerTest, ListPagesCarryTwentyRowsWithTheChannelHeadOnTheFirstPageOnly)
{
    startServer();
    auto first = post<HttpNewsList>("news.php?m=list&cid=1&page=1", { { "key", "" } }, [](HttpNewsList& list) {
        // The keys and page number mark this as a first page for the parser, which is where the
        // head of the channel is expected.
        list.topKey = "topcid1_";
        list.page = 1;
    });
    ASSERT_TRUE(lastFinished());
    // Twenty rows and the navigation block the parser inserts at its position.
    ASSERT_EQ(first->newsListArray.size(), 21u);
    // The block sits among the rows at index 6, so the server's rows after it are shifted by one
    // place in the parsed list.
    EXPECT_TRUE(newsAt(*first, 6)->isNav);
    EXPECT_EQ(newsAt(*first, 6)->funcstr, "3001");
    ASSERT_EQ(first->roolArray.size(), 3u);
    EXPECT_EQ(first->roolArray[0]->funcstr, "1001");
    EXPECT_EQ(first->roolArray[0]->title, "轨道交通三号线南段完成热滑试验");
    EXPECT_TRUE(base::Text::hasPrefix(first->roolArray[0]->thumbImgaeUrl, server->baseUrl() + "/pictures/"));
    EXPECT_EQ(first->navs.size(), 2u);

    std::map<int32_t, int> kinds; // intFunc -> rows
    bool picturesRow = false;
    for (size_t i = 0; i < first->newsListArray.size(); ++i) {
        auto row = newsAt(*first, i);
        // An entry of another type would come back as null and end the test here instead of
        // crashing on the next line.
        ASSERT_TRUE(row);
        ++kinds[row->intFunc];
        picturesRow = picturesRow || row->pics.size() == 3;
        if (row->intFunc == 23) {
            EXPECT_TRUE(row->ndate.has_value()) << row->ntime;
        }
    }
    // The counts add up to 18 + 1 + 1 = 20. The remaining one of the 21 entries is the navigation
    // block, which has a value of its own.
    EXPECT_EQ(kinds[23], 18); // articles
    EXPECT_EQ(kinds[18], 1); // the ad row
    EXPECT_EQ(kinds[20], 1); // the topic row
    EXPECT_TRUE(picturesRow);

    // The ctime read from the first reply goes back with the request for the later page.
    auto last = post<HttpNewsList>("news.php?m=list&cid=1&page=3&ctime=" + std::to_string(first->ctime), { { "key", "" } },
        [](HttpNewsList& list) { list.page = 3; });
    ASSERT_TRUE(lastFinished());
    EXPECT_EQ(last->newsListArray.size(), 1u);
    EXPECT_TRUE(last->roolArray.empty());
    EXPECT_TRUE(last->navs.empty());
    // A request whose common parameters did not match would be counted here, so zero shows that
    // the client and the server agree on them.
    EXPECT_EQ(server->refusedCount(), 0);
}

// The area travels as "city" and "county" in the form. They replace the common parameters of the
// same name, if there are such, because post() lets a test's fields win.
TEST_F(DemoServerTest, TheLocalChannelAnswersForTheAreaTheRequestNames)
{
    startServer();
    auto titles = [this](const std::string& city, const std::string& county) {
        auto list = post<HttpNewsList>("news.php?m=list&cid=2&page=1", { { "key", "" }, { "city", city }, { "county", county } },
            [](HttpNewsList& request) { request.page = 1; });
        std::vector<std::string> found;
        for (size_t i = 0; i < list->newsListArray.size(); ++i) {
            // Leaves out the ad row, so that the lists can be compared row by row by their titles
            // alone.
            if (auto row = newsAt(*list, i); row && row->intFunc != 18)
                found.push_back(row->title);
        }
        return found;
    };
    // No city chosen and the channel's own area (济南, 历下区 or no county) answer the same rows.
    const auto home = titles("0", "");
    ASSERT_EQ(home.size(), 20u);
    EXPECT_EQ(home[0], "老城片区改造启动 十二家老字号将原址回迁");
    EXPECT_EQ(titles("531", "历下区"), home);
    EXPECT_EQ(titles("531", ""), home);
    // The third entry is the name expected in the titles: the county where one is given, otherwise
    // the city. City 532 without a county therefore expects 青岛市.
    struct Case {
        const char* city;
        const char* county;
        const char* named;
    } cases[] = { { "532", "市南区", "市南区" }, { "531", "市中区", "市中区" }, { "532", "", "青岛市" } };
    for (const auto& c : cases) {
        const auto area = titles(c.city, c.county);
        ASSERT_EQ(area.size(), 20u) << c.city << c.county;
        EXPECT_EQ(area[0], std::string(c.named) + "：新一季供暖开始试运行 热力公司提醒检查阀门");
        EXPECT_TRUE(base::Text::hasPrefix(area[2], std::string(c.named) + "："));
        // The usual first row turns up at index 3, so the rows of the area go ahead of the
        // channel's own and the page still ends at twenty.
        EXPECT_EQ(area[3], home[0]);
    }
    // Other channels answer the same rows for every area.
    auto news = post<HttpNewsList>("news.php?m=list&cid=1&page=1", { { "key", "" }, { "city", "532" }, { "county", "市南区" } });
    EXPECT_EQ(newsAt(*news, 0)->title, "连日降雨后 城区泉水水位回升至今年最高");
    EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(DemoServerTest, SearchesAreAnsweredFromTheArticlesInTheNewsSearchAndInAChannel)
{
    startServer();
    // An empty cid is the search across the news and "1" the search inside that channel. Both have
    // to find the same single article, and a list of one also shows that no ad or navigation block
    // is mixed in.
    for (const char* cid : { "", "1" }) {
        auto found = post<HttpNewsList>(std::string("news.php?m=list&cid=") + cid + "&page=1", { { "key", "夜市" } }, [cid](HttpNewsList& list) {
            list.topKey = std::string("topcid") + cid + "_夜市";
            list.page = 1;
        });
        ASSERT_TRUE(lastFinished()) << cid;
        ASSERT_EQ(found->newsListArray.size(), 1u) << cid;
        EXPECT_EQ(newsAt(*found, 0)->funcstr, "1008");
    }
}

TEST_F(DemoServerTest, TheTimelineChannelGroupsByDayAndTheQuestionChannelPagesItsQuestions)
{
    startServer();
    auto timeline = post<HttpNewsList>("news.php?m=list&cid=3&page=1", { { "key", "" } }, [](HttpNewsList& list) {
        // This flag makes the parser group the rows by day as well: timeArray holds the days in
        // order and timeDic the rows of each.
        list.messageTree = true;
        list.page = 1;
    });
    ASSERT_TRUE(lastFinished());
    EXPECT_EQ(timeline->newsListArray.size(), 20u);
    EXPECT_GE(timeline->timeArray.size(), 2u);
    size_t grouped = 0;
    // Adding up the groups and comparing with the twenty rows catches a row left out of the groups
    // as well as one filed under two days.
    for (const auto& day : timeline->timeArray)
        grouped += timeline->timeDic[day].size();
    EXPECT_EQ(grouped, 20u);

    auto questions = post<HttpNewsList>("ask.php?m=index&cid=4&page=1", { { "key", "" } }, [](HttpNewsList& list) {
        // With this flag the parser fills the same list with question entities instead of news
        // units, which is why the row below is taken out of the variant by another type.
        list.isAsk = true;
        list.topKey = "topcid4_";
        list.page = 1;
    });
    ASSERT_TRUE(lastFinished());
    ASSERT_EQ(questions->newsListArray.size(), 20u);
    auto* first = std::get_if<std::shared_ptr<AskInfoDetailEntity>>(&questions->newsListArray[0]);
    ASSERT_TRUE(first);
    EXPECT_FALSE((*first)->answer.empty());
    EXPECT_EQ((*first)->imgs.size(), 2u);
    // The parser overwrites the requested page number 1 with the page count: 46 questions at
    // twenty a page make 20 + 20 + 6, hence 3.
    EXPECT_EQ(questions->page, 3); // the number of pages of its 46 questions
    EXPECT_EQ(questions->roolArray.size(), 1u);
    // The question categories are not part of the list object. They are read back from the
    // database under the channel's id.
    EXPECT_EQ(DataBaseOperations::shareInst().getAskCatsInfoAction("4").size(), 4u);
}

TEST_F(DemoServerTest, AnArticleParsesWithItsTextPicturesRelatedArticlesAndHotComments)
{
    // One article is fetched for its full set of parts, then others that differ in one respect: a
    // video, votes, the printed paper's form, and an id that does not exist.
    startServer();
    auto detail = post<HttpNewsDetail>("news.php?m=detail&id=1001");
    ASSERT_TRUE(lastFinished()) << detail->errorMsg;
    ASSERT_TRUE(detail->newsdetailunit);
    const auto& article = *detail->newsdetailunit;
    EXPECT_EQ(article.title, "轨道交通三号线南段完成热滑试验");
    EXPECT_EQ(article.aid, 1001);
    // One picture for each picture marker of the text, and the text's markup intact.
    ASSERT_EQ(article.imgs.size(), 2u);
    // Splitting at two markers gives three pieces, one more than the number of pictures. A marker
    // too many or too few would leave a picture without its place in the text.
    EXPECT_EQ(base::Text::split(article.text, "[QOIMG]").size(), 3u);
    for (const char* mark : { "[b]", "[/b]", "[h3]", "[URL]" })
        EXPECT_NE(article.text.find(mark), std::string::npos) << mark;
    // The link inside the text carries the address the server got when it started, so following it
    // stays on this server.
    EXPECT_NE(article.text.find("\"t\":\"" + server->baseUrl() + "/web/activity.html\""), std::string::npos);
    EXPECT_TRUE(base::Text::hasPrefix(std::get<std::string>(article.imgs[0]), server->baseUrl() + "/pictures/"));
    EXPECT_EQ(article.relation.size(), 3u);
    EXPECT_EQ(article.dnid, 1002);
    EXPECT_EQ(article.unid, 0);
    // The article brings two of its comments along, while cmtnum gives their total of six.
    EXPECT_EQ(article.cmts.size(), 2u);
    EXPECT_EQ(article.cmtnum, 6);
    EXPECT_EQ(article.remark_good, 86);
    ASSERT_TRUE(article.adBlockUnit);
    EXPECT_EQ(article.adBlockUnit->func, "web");

    auto video = post<HttpNewsDetail>("news.php?m=detail&id=1032");
    EXPECT_EQ(video->videoUrl, server->baseUrl() + "/media/hill.mp4");
    EXPECT_TRUE(base::Text::hasPrefix(video->videoPic, server->baseUrl() + "/pictures/"));

    auto withVote = post<HttpNewsDetail>("news.php?m=detail&id=1012");
    ASSERT_EQ(withVote->newsdetailunit->voteArray.size(), 2u);
    EXPECT_EQ(withVote->newsdetailunit->voteArray[0]->optionItemsArray.size(), 3u);
    EXPECT_EQ(withVote->newsdetailunit->voteArray[1]->tpl, "pk");

    // Asks for the same article id through the paper's script. With showPaper set, the pictures
    // come as entities with size and caption instead of plain addresses, and the text has no
    // picture markers.
    auto paper = post<HttpNewsDetail>("paper.php?m=detail&date=20151213&id=1001&banci=01", {},
        [](HttpNewsDetail& request) { request.showPaper = true; });
    ASSERT_EQ(paper->newsdetailunit->imgs.size(), 2u);
    auto* picture = std::get_if<std::shared_ptr<PaperContentImageEntity>>(&paper->newsdetailunit->imgs[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ((*picture)->width, 600);
    EXPECT_EQ((*picture)->intro, "列车驶出车辆段");
    EXPECT_EQ(paper->newsdetailunit->text.find("[QOIMG]"), std::string::npos);

    post<HttpNewsDetail>("news.php?m=detail&id=9999");
    // A missing article ends as a failure that carries the server's own message, not as a success
    // with an empty article.
    EXPECT_FALSE(lastFinished());
    EXPECT_EQ(delegate->calls.back().errorMsg, "这篇文章不存在或已经删除");
}

TEST_F(DemoServerTest, ServesTheArticlesVideoInPartsThatTheMediaEngineReads)
{
    startServer();
    httplib::Client client(server->baseUrl());
    auto whole = client.Get("/media/hill.mp4");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->get_header_value("Content-Type"), "video/mp4");
    // Both ends of a byte range are included, so 4-11 stands for eight bytes, the same as
    // substr(4, 8) of the whole file.
    auto part = client.Get("/media/hill.mp4", { { "Range", "bytes=4-11" } });
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, whole->body.substr(4, 8));
    EXPECT_EQ(client.Get("/media/none.mp4")->status, 404);

    std::shared_ptr<services::MediaSource> video;
    // Kept apart from the source itself, so that an answer without a source ends the wait at once
    // and is reported by the check of `video`, not as a timeout.
    bool answered = false;
    services::MediaEngine::shared().open(server->baseUrl() + "/media/hill.mp4", [&](std::shared_ptr<services::MediaSource> source) {
        video = std::move(source);
        answered = true;
    });
    ASSERT_TRUE(process.loop().runUntil([&] { return answered; }, kLimit));
    ASSERT_TRUE(video);
    EXPECT_NEAR(video->duration(), 3.0, 0.1);
    // The pictures are decoded on the video's own thread: asked for a time, it answers when it has it.
    std::shared_ptr<ui::Image> frame;
    ASSERT_TRUE(process.loop().runUntil([&] {
        frame = video->frameAt(2.0);
        return frame && video->isKeepingUp();
    }, kLimit));
    EXPECT_EQ(frame->pixelWidth(), 320);
}

// The steps build on each other: the comment's id from the first reply is needed to find the
// comment in the list and to like it. A repeated like and a repeated vote then show that the
// server remembers the first.
TEST_F(DemoServerTest, KeepsPostedCommentsLikesAndVotesForTheRun)
{
    startServer();
    // Nobody is logged in: the form's empty "userid" replaces the common "0" the token was made with.
    auto posted = post<HttpSubmitComment>("news.php?m=comment&act=add",
        { { "newsid", "1003" }, { "func", "news" }, { "content", "石板路修好了一定去走走" }, { "pre_comment", "" },
            { "userid", "" }, { "username", "" } });
    ASSERT_TRUE(lastFinished()) << posted->errorMsg;
    EXPECT_FALSE(posted->comment_data_id.empty());

    auto page = post<HttpNewsComment>("news.php?m=comment&newsid=1003&func=news&page=1&userid=");
    ASSERT_TRUE(lastFinished());
    // The total of five includes the comment just posted.
    EXPECT_EQ(page->cmtnum, 5);
    ASSERT_EQ(page->goodListArray.size(), 1u);
    ASSERT_FALSE(page->commentListArray.empty());
    // The new comment stands first in the ordinary list. The hot comment is in a list of its own,
    // so it does not take this place.
    EXPECT_EQ(page->commentListArray[0]->content, "石板路修好了一定去走走");
    EXPECT_EQ(page->commentListArray[0]->sortid, posted->comment_data_id);

    // Sends the same like again at each call. Both calls come from the same client, so the second
    // must be recognised as a repetition.
    auto like = [&] { return sendJson(ApiConfig::apiUrl("news.php?m=comment_remark"), { { "comment_data_id", posted->comment_data_id } }); };
    EXPECT_EQ(like().value("status", ""), "success");
    auto again = like();
    EXPECT_EQ(again.value("status", ""), "had_remark");
    // The number of likes stays at 1 after the repetition. It is sent as a string: with a string
    // as default, value() would throw on a number.
    EXPECT_EQ(again.value("support", ""), "1");

    // The vote takes several options, sent as one comma-separated field. The second call sends the
    // same choice and has to fail with the server's message.
    auto vote = [&] { return post<HttpVote>("news.php?m=vote&act=save", { { "voteid", "v2" }, { "opid", "1,3" } }); };
    vote();
    EXPECT_TRUE(lastFinished());
    vote();
    EXPECT_FALSE(lastFinished());
    EXPECT_EQ(delegate->calls.back().errorMsg, "您已经投过票了");

    auto comments = post<HttpNewsComment>("news.php?m=comment&newsid=1002&func=news&page=2&userid=");
    EXPECT_EQ(comments->cmtnum, 25);
    // At twenty comments a page, 25 leave five for page 2. Both lists are added up, so a hot
    // comment repeated on this page would show as a sixth.
    EXPECT_EQ(comments->goodListArray.size() + comments->commentListArray.size(), 5u);
    EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(DemoServerTest, CommentPagesCarryTheQuotedChainNearestFirstAndFiveDeep)
{
    startServer();
    // Seven replies, each to the one before.
    std::string previous;
    // Keeps the ids in posting order, so ids[n] belongs to the reply numbered n + 1.
    std::vector<std::string> ids;
    for (int i = 1; i <= 7; ++i) {
        auto posted = post<HttpSubmitComment>("news.php?m=comment&act=add",
            { { "newsid", "1004" }, { "func", "news" }, { "content", "第" + std::to_string(i) + "层" }, { "pre_comment", previous } });
        // Checked inside the loop, because the next reply needs the id of this one. The first is
        // sent with an empty "pre_comment", which makes it the start of the chain.
        ASSERT_TRUE(lastFinished()) << posted->errorMsg;
        previous = posted->comment_data_id;
        ids.push_back(previous);
    }
    auto page = post<HttpNewsComment>("news.php?m=comment&newsid=1004&func=news&page=1&userid=");
    ASSERT_TRUE(lastFinished());
    // Maps a comment's id to the texts it quotes. An entry arises only for a comment that quotes
    // something.
    std::map<std::string, std::vector<std::string>> floors;
    for (const auto& comment : page->commentListArray) {
        for (const auto& floor : comment->prePosts)
            floors[comment->sortid].push_back(floor->content);
    }
    // The seventh reply has six before it. Five are kept, starting with the nearest, so the text
    // of the first one is missing here.
    EXPECT_EQ(floors[ids[6]], (std::vector<std::string> { "第6层", "第5层", "第4层", "第3层", "第2层" }));
    EXPECT_EQ(floors[ids[1]], std::vector<std::string> { "第1层" });
    // Asked with contains(), because operator[] would add an empty entry for the id.
    EXPECT_FALSE(floors.contains(ids[0]));
}

TEST_F(DemoServerTest, RecordsEachShareRewardWithItsPlatformAndFunc)
{
    startServer();
    // Here the operation itself is in the form and not in the query, so the server has to read "m"
    // and "act" from the fields too.
    auto reward = sendJson(ApiConfig::apiUrl("user.php"),
        { { "m", "integral" }, { "act", "share" }, { "share_type", "weixisession" }, { "func", "paper" } });
    EXPECT_EQ(reward.value("status", 0), 1);
    // Another integral action is answered but is no share.
    sendJson(ApiConfig::apiUrl("user.php"), { { "m", "integral" }, { "act", "sign" } });
    // Read after both requests, so a recorded sign-in action would show up as a second entry.
    auto rewards = server->shareRewards();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].shareType, "weixisession");
    EXPECT_EQ(rewards[0].func, "paper");
}

// Starts from parameters that are valid and replaces one of them per case, which ties the refusal
// to that field. The session and token used have a plausible shape, so they fail by their value
// and not by their length.
TEST_F(DemoServerTest, RefusesAndCountsRequestsWhoseSessionOrTokenDoesNotMatch)
{
    startServer();
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        { "session", "0123456789abcdef0123456789abcdef" },
        { "token", "0123456789abcdef0123456789abcdef" },
        { "time", "2015-12-13" },
    };
    int refused = 0;
    for (const auto& c : cases) {
        auto list = post<HttpNewsList>("news.php?m=list&cid=1&page=1", { { c.name, c.value } });
        EXPECT_FALSE(lastFinished()) << c.name;
        // The parsing requests report a refusal as a bad server response and do not pass on its
        // text.
        EXPECT_EQ(list->resultCode, net::UrlError::BadServerResponse) << c.name;
        // The running number demands that a refused request is counted once, not twice and not
        // skipped.
        EXPECT_EQ(server->refusedCount(), ++refused) << c.name;
    }

    // The general request hands over the body of the refusal.
    auto refusal = sendJson(ApiConfig::apiUrl("news.php?m=class"), { { "token", "bad" } });
    EXPECT_EQ(refusal["Message"].value("messageval", ""), "refused");
    EXPECT_EQ(server->refusedCount(), refused + 1);
}

TEST_F(DemoServerTest, AGateAnswersUntilTheReaderLogsInOrCompletesTheProfile)
{
    DemoServer::Options options;
    // The word after the last equals sign names the gate and the part before it the operation. The
    // operation may be written with or without the directory, as the next line shows.
    ASSERT_TRUE(DemoServer::parseSwitch("news.php?m=detail=need_login", options.gates));
    ASSERT_TRUE(DemoServer::parseSwitch("/kavu/news.php?m=list=no_rights", options.gates));
    startServer(std::move(options));

    // A gated reply counts as a successful request: the parser sets errorLevel and leaves the
    // article empty. Code that looks only at the finished flag would take it for an article.
    auto gated = post<HttpNewsDetail>("news.php?m=detail&id=1001");
    EXPECT_TRUE(lastFinished());
    EXPECT_EQ(gated->errorLevel, "need_login");
    EXPECT_FALSE(gated->newsdetailunit);
    auto list = post<HttpNewsList>("news.php?m=list&cid=1&page=1");
    EXPECT_EQ(list->errorLevel, "no_rights");

    logIn("13900000001", "demo1234"); // a reader without a real name
    // Logging in opens the first gate, but the list stays closed, since its gate asks for a
    // completed profile and this reader has no real name yet.
    auto open = post<HttpNewsDetail>("news.php?m=detail&id=1001");
    EXPECT_TRUE(open->errorLevel.empty());
    ASSERT_TRUE(open->newsdetailunit);
    EXPECT_EQ(post<HttpNewsList>("news.php?m=list&cid=1&page=1")->errorLevel, "no_rights");

    // The real name, city and county are enough to open the second gate; department and job are
    // left empty here.
    auto saved = sendJson(ApiConfig::apiUrl("user.php"),
        { { "m", "profile" }, { "act", "editinfos" }, { "realname", "王小泉" }, { "newcity", "济南市" }, { "newcounty", "历下区" },
            { "department", "" }, { "job", "" } });
    EXPECT_EQ(saved.value("status", ""), "success");
    EXPECT_TRUE(post<HttpNewsList>("news.php?m=list&cid=1&page=1")->errorLevel.empty());
    EXPECT_EQ(server->refusedCount(), 0);
}

// The demand comes from the article itself, without a gate in the options. Article 1001 serves as
// the control that others stay open to the same reader.
TEST_F(DemoServerTest, TheArticleForCompleteProfilesAsksEveryoneElseToCompleteIt)
{
    startServer();
    EXPECT_EQ(post<HttpNewsDetail>("news.php?m=detail&id=1901")->errorLevel, "no_rights");
    EXPECT_TRUE(post<HttpNewsDetail>("news.php?m=detail&id=1001")->errorLevel.empty());
    logIn("13900000001", "demo1234"); // a reader without a real name
    // Being logged in makes no difference as long as the profile lacks the real name, so the
    // answer is the same as for a guest.
    EXPECT_EQ(post<HttpNewsDetail>("news.php?m=detail&id=1901")->errorLevel, "no_rights");
    // The county is empty this time and the article opens all the same, so it is not required for
    // a complete profile.
    auto saved = sendJson(ApiConfig::apiUrl("user.php"),
        { { "m", "profile" }, { "act", "editinfos" }, { "realname", "王小泉" }, { "newcity", "济南市" }, { "newcounty", "" },
            { "department", "社区部" }, { "job", "编辑" } });
    EXPECT_EQ(saved.value("status", ""), "success");
    auto open = post<HttpNewsDetail>("news.php?m=detail&id=1901");
    EXPECT_TRUE(open->errorLevel.empty());
    ASSERT_TRUE(open->newsdetailunit);
}

TEST_F(DemoServerTest, FaultSwitchesBreakTheBodyOrAnswer500)
{
    DemoServer::Options options;
    ASSERT_TRUE(DemoServer::parseSwitch("news.php?m=detail=broken", options.faults));
    ASSERT_TRUE(DemoServer::parseSwitch("news.php?m=comment=500", options.faults));
    // An unknown word or a missing one makes parseSwitch return false. The list request at the end
    // succeeds, which shows that the rejected switch left no fault behind.
    EXPECT_FALSE(DemoServer::parseSwitch("news.php?m=list=slow", options.faults));
    EXPECT_FALSE(DemoServer::parseSwitch("news.php", options.faults));
    startServer(std::move(options));

    auto broken = post<HttpNewsDetail>("news.php?m=detail&id=1001");
    EXPECT_FALSE(lastFinished());
    // The reply arrives here but cannot be parsed, so the client reports -1 with its own general
    // text. An HTTP status of 500 gives the bad server response code instead.
    EXPECT_EQ(broken->resultCode, -1);
    EXPECT_EQ(broken->errorMsg, HttpBase::kRequestFailedText);

    auto failed = post<HttpNewsComment>("news.php?m=comment&newsid=1001&func=news&page=1&userid=");
    EXPECT_FALSE(lastFinished());
    EXPECT_EQ(failed->resultCode, net::UrlError::BadServerResponse);
    // "news.php?m=comment" also covers its "act=add".
    post<HttpSubmitComment>("news.php?m=comment&act=add", { { "newsid", "1001" }, { "func", "news" }, { "content", "好" } });
    EXPECT_EQ(delegate->calls.back().resultCode, net::UrlError::BadServerResponse);
    // Other operations of the script are untouched.
    post<HttpNewsList>("news.php?m=list&cid=2&page=1");
    EXPECT_TRUE(lastFinished());
}

// The faults of the connection: the client hears no answer (closed or reset), a redirect it must
// not follow, or the usual reply a byte at a time.
TEST_F(DemoServerTest, ConnectionFaultsCloseOrResetWithoutAnAnswerRedirectElsewhereOrDrip)
{
    DemoServer::Options options;
    ASSERT_TRUE(DemoServer::parseSwitch("user.php?m=login=refused", options.faults));
    ASSERT_TRUE(DemoServer::parseSwitch("user.php?m=gencode=reset", options.faults));
    ASSERT_TRUE(DemoServer::parseSwitch("user.php?m=profile=redirect", options.faults));
    EXPECT_TRUE(DemoServer::parseSwitch("news.php?m=push=drip", options.faults));
    EXPECT_FALSE(DemoServer::parseSwitch("news.php?m=list=dropped", options.faults));
    // The pause between two bytes. It is short enough for the test and long enough to be measured
    // over three bytes.
    options.dripSeconds = 0.2;
    startServer(std::move(options));

    // A closed and a reset connection look the same to the client, as a lost connection. The
    // redirect counts as a bad server response, since the client does not follow it.
    const struct {
        const char* operation;
        int error;
    } failures[] = {
        { "user.php?m=login", net::UrlError::NetworkConnectionLost },
        { "user.php?m=gencode", net::UrlError::NetworkConnectionLost },
        { "user.php?m=profile&act=editnickname", net::UrlError::BadServerResponse },
    };
    for (const auto& failure : failures) {
        auto request = post<HttpBase>(failure.operation);
        EXPECT_FALSE(lastFinished()) << failure.operation;
        EXPECT_EQ(request->resultCode, failure.error) << failure.operation;
    }
    // The redirect names the same path on another host.
    httplib::Params form;
    for (const auto& [name, value] : common)
        form.emplace(name, value);
    // httplib does not follow redirects unless told to, so the 302 and its target can be read
    // directly.
    httplib::Client client(server->baseUrl());
    auto moved = client.Post("/kavu/user.php?m=profile&act=editnickname", form);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, 302);
    EXPECT_EQ(moved->get_header_value("Location"), "http://127.0.0.2:" + std::to_string(server->port()) + "/kavu/user.php?m=profile&act=editnickname");

    // Three bytes of the channels take three drips; they are the usual reply's first.
    const std::string usual = bodyOf("/kavu/news.php?m=class");
    server->setFault("news.php?m=class", DemoServer::Fault::Drip);
    std::string dripped;
    const auto began = std::chrono::steady_clock::now();
    httplib::Client dripping(server->baseUrl());
    // The request is put together by hand because it needs a form body together with a receiver
    // that can end the reply early.
    httplib::Request channels;
    channels.method = "POST";
    channels.path = "/kavu/news.php?m=class";
    channels.set_header("Content-Type", "application/x-www-form-urlencoded");
    channels.body = httplib::detail::params_to_query_str(form);
    // Returning false stops the transfer: after the third byte 3 < 3 does not hold. The send then
    // ends as cancelled, so its result says nothing and is ignored.
    channels.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
        dripped.append(data, length);
        return dripped.size() < 3;
    };
    (void)dripping.send(channels);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(dripped.size(), 3u);
    // Three pauses of 0.2 seconds make 0.6; the limit leaves a little room for the clock. A reply
    // sent in one piece would arrive far sooner.
    EXPECT_GE(seconds, 0.55);
    EXPECT_EQ(dripped, usual.substr(0, 3));
}

// A flood is the operation's own format at a length no real reply has, yet within what the client
// takes, so that the client's own bounds meet it; an article and a profile change grow a text of
// 7 MB instead. The faults change while the server runs. (The long lists are counted in the text:
// parsing megabytes takes seconds here, and the end-to-end tests parse them with the client.)
TEST_F(DemoServerTest, FloodSwitchesAnswerTheOperationsFormatAtLengthsNoRealReplyHas)
{
    DemoServer::Options options;
    ASSERT_TRUE(DemoServer::parseSwitch("/kavu/paper.php?m=index=flood", options.faults));
    EXPECT_FALSE(DemoServer::parseSwitch("paper.php?m=index=floods", options.faults));
    startServer(std::move(options));
    const std::string list = "/kavu/news.php?m=list&cid=2&page=1";
    // Counts the rows of the list reply. A reply without the list gives null as default, whose
    // size is 0, so it would differ from the normal number.
    const auto rows = [&] {
        const auto page = base::Json::parse(bodyOf(list)).value_or(nullptr);
        return page.value(nlohmann::json::json_pointer("/variable/list"), nlohmann::json()).size();
    };
    // Counted before the faults are set, for the comparison at the end. The list operation gets
    // the flood fault as well, although it has no flood of its own.
    const size_t normalRows = rows();
    for (const char* operation :
        { "news.php?m=push", "/kavu/news.php?m=class", "user.php?m=area", "news.php?m=detail", "user.php?m=profile", "news.php?m=list" })
        server->setFault(operation, DemoServer::Fault::Flood);

    // The count is checked for equality and the bytes as a lower bound, where 0 means that the
    // entry count is enough. For the two long texts the count is 1 and the size is what matters.
    struct Case {
        std::string path;
        SystemUtils::Params fields;
        std::string entryMark; // found once in each entry of the list, or in the long text
        size_t count;
        size_t leastBytes;
    };
    const Case cases[] = {
        { "/kavu/paper.php?m=index", {}, "\"banci\":\"", DemoHostile::kFloodEditions, 7'000'000 },
        { "/kavu/news.php?m=push", {}, "\"mid\":", DemoHostile::kFloodMessages, 0 },
        { "/kavu/news.php?m=class", {}, "\"typename\":\"频道", DemoHostile::kFloodChannels, 0 },
        { "/kavu/user.php?m=area", { { "pid", "17" } }, "\"name\":\"城市", DemoHostile::kFloodCities, 0 },
        { "/kavu/user.php?m=area", { { "pid", "531" } }, "\"name\":\"区县", DemoHostile::kFloodCounties, 0 },
        { "/kavu/news.php?m=detail&id=1001", {}, "\"text\":\"岱川日报记者", 1, DemoHostile::kFloodTextBytes },
        { "/kavu/user.php?m=profile&act=editnickname", {}, "\"msg\":\"岱川日报记者", 1, DemoHostile::kFloodTextBytes },
    };
    for (const auto& flood : cases) {
        // The area operation occurs twice and differs only in its fields, with cities for one
        // "pid" and counties for the other, so the trace names the fields too.
        SCOPED_TRACE(flood.path + " " + testing::PrintToString(flood.fields) + " " + flood.entryMark);
        const std::string body = bodyOf(flood.path, flood.fields);
        // A reply above the client's limit would be cut off by the transport and would not reach
        // the bounds of the parser.
        EXPECT_LE(body.size(), ApiConfig::maxReplyBytes);
        EXPECT_GE(body.size(), flood.leastBytes);
        size_t found = 0;
        // Searches on from one character after the last hit until nothing is found, which counts
        // the mark without parsing the body.
        for (size_t at = body.find(flood.entryMark); at != std::string::npos; at = body.find(flood.entryMark, at + 1))
            ++found;
        EXPECT_EQ(found, flood.count);
    }

    // An operation without a flood answers as usual; a fault taken off, too.
    EXPECT_EQ(rows(), normalRows);
    // An empty value takes the fault off, and the same operation that began with a flood falls
    // back to its normal size.
    server->setFault("paper.php?m=index", std::nullopt);
    EXPECT_LT(bodyOf("/kavu/paper.php?m=index").size(), 100'000u);
}

// Junk keeps the operation's format with entries no client can use: editions without their number
// or picture, messages whose ids are of the wrong kind, channels without id or name, question
// rows of the wrong kinds.
TEST_F(DemoServerTest, JunkSwitchesAnswerEntriesOfTheWrongKindOrWithoutTheirFields)
{
    DemoServer::Options options;
    // The article operation is accepted here too although it has no junk form; the last check of
    // the test shows that it then answers normally.
    for (const char* operation : { "paper.php?m=index", "news.php?m=push", "news.php?m=class", "ask.php?m=index", "news.php?m=detail" })
        ASSERT_TRUE(DemoServer::parseSwitch(std::string(operation) + "=junk", options.faults));
    startServer(std::move(options));

    const auto issue = base::Json::parse(bodyOf("/kavu/paper.php?m=index")).value_or(nullptr);
    EXPECT_EQ(textAtPointer(issue, "/Message/messagestr"), "success");
    ASSERT_TRUE(issue.contains(nlohmann::json::json_pointer("/variable/list")));
    // Without this check an empty list would pass the loop below without testing anything.
    EXPECT_FALSE(issue["variable"]["list"].empty());
    for (const auto& entry : issue["variable"]["list"]) {
        // An edition counts as usable with a picture and a number, where the number may be a
        // non-empty string or an integer. The presence of a field is tested before it is read,
        // because the JSON is const and reading a missing member is not allowed.
        const bool edition = entry.is_object() && entry.contains("cover") && entry["cover"].is_string() && entry.contains("banci")
            && ((entry["banci"].is_string() && !entry["banci"].get<std::string>().empty()) || entry["banci"].is_number_integer());
        EXPECT_FALSE(edition) << entry.dump();
    }

    const auto inbox = base::Json::parse(bodyOf("/kavu/news.php?m=push")).value_or(nullptr);
    ASSERT_TRUE(inbox.contains(nlohmann::json::json_pointer("/variable/list")));
    std::set<std::string> idKinds;
    for (const auto& entry : inbox["variable"]["list"])
        idKinds.insert(entry.is_object() && entry.contains("id") ? entry["id"].type_name() : "none");
    // The sets must be equal, so a kind that is missing fails as much as an additional one. "none"
    // stands for an entry that is no object or has no id.
    EXPECT_EQ(idKinds, (std::set<std::string> { "array", "none", "null", "number", "object", "string" }));

    const auto channels = base::Json::parse(bodyOf("/kavu/news.php?m=class")).value_or(nullptr);
    ASSERT_TRUE(channels.contains(nlohmann::json::json_pointer("/variable/class_news")));
    for (const auto& entry : channels["variable"]["class_news"]) {
        // value() gives null for a missing field, which is no string. The && then stops before the
        // fields are read directly, which would be invalid on a const object without them.
        const bool listable = entry.is_object() && entry.value("id", nlohmann::json()).is_string()
            && entry.value("typename", nlohmann::json()).is_string() && !entry["id"].get<std::string>().empty()
            && !entry["typename"].get<std::string>().empty();
        EXPECT_FALSE(listable) << entry.dump();
    }

    const auto questions = base::Json::parse(bodyOf("/kavu/ask.php?m=index&cid=4&page=1")).value_or(nullptr);
    ASSERT_TRUE(questions.contains(nlohmann::json::json_pointer("/data/data")));
    const auto& rows = questions["data"]["data"];
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.is_null(); }));
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.is_object() && !row.contains("question"); }));
    // The wrong kinds reach beyond the rows: the page count comes as a string here.
    EXPECT_TRUE(questions["data"]["pages"].is_string());

    // An operation without junk answers as usual.
    EXPECT_EQ(textAtPointer(base::Json::parse(bodyOf("/kavu/news.php?m=detail&id=1001")).value_or(nullptr), "/variable/id"), "1001");
}

// A setting names the long text: letters without a break, Chinese characters, or mixed Unicode
// (right-to-left text, combining marks on one letter, an emoji chain, then the letters).
TEST(DemoLongTexts, MakesTheTextItsSettingNames)
{
    using demo::DemoLongTexts;
    struct Case {
        const char* setting;
        std::optional<DemoLongTexts::Kind> kind; // none: not a setting
        size_t length; // characters in UTF-16 units
    };
    // Zero letters leave the fixed opening part of the mixed text. Its length is added to the
    // expected one, since the number in a setting counts the letters alone.
    const size_t mixedHead = base::Text::length(DemoLongTexts::make({ DemoLongTexts::Kind::Mixed, 0 }));
    const Case cases[] = {
        { "letters:10000", DemoLongTexts::Kind::Letters, 10'000 },
        { "chinese:13000", DemoLongTexts::Kind::Chinese, 13'000 },
        { "mixed:20000", DemoLongTexts::Kind::Mixed, mixedHead + 20'000 },
        { "letters", std::nullopt, 0 },
        { "words:10", std::nullopt, 0 },
        { "letters:10x", std::nullopt, 0 },
        { "letters:", std::nullopt, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const auto parsed = DemoLongTexts::parse(c.setting);
        // Compared before the value is used, so a setting that is wrongly accepted or rejected
        // ends the test instead of reading an empty optional.
        ASSERT_EQ(parsed.has_value(), c.kind.has_value());
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->kind, *c.kind);
        const std::string text = DemoLongTexts::make(*parsed);
        EXPECT_EQ(base::Text::length(text), c.length);
        // The same setting has to give the same text twice, because the test of the long fault
        // builds its expected text itself and compares it with the server's.
        EXPECT_EQ(text, DemoLongTexts::make(*parsed));
        if (parsed->kind != DemoLongTexts::Kind::Mixed) {
            EXPECT_EQ(text.find_first_of(" \n"), std::string::npos);
        }
    }
    // The letter with its marks, followed by a space in the check below, fixes the exact number of
    // marks: one fewer or one more would not match.
    std::string marked = "e";
    for (size_t i = 0; i < DemoLongTexts::kCombiningMarks; ++i)
        marked += "\u0301";
    const std::string mixed = DemoLongTexts::make({ DemoLongTexts::Kind::Mixed, 5 });
    EXPECT_NE(mixed.find("\u05E9"), std::string::npos); // Hebrew
    EXPECT_NE(mixed.find("\u0645"), std::string::npos); // Arabic
    EXPECT_NE(mixed.find(marked + " "), std::string::npos);
    EXPECT_NE(mixed.find("\U0001F468\u200D\U0001F469"), std::string::npos);
    // Five letters were asked for, so the text ends with the start of the alphabet after a space.
    EXPECT_TRUE(base::Text::hasSuffix(mixed, " abcde"));
}

// The "long" fault answers an operation's normal reply with the texts a reader sees replaced by
// the server's long text; its other fields stay, and operations without it answer as usual.
TEST_F(DemoServerTest, LongTextSwitchesReplaceTheTextsAReaderSees)
{
    DemoServer::Options options;
    // The server gets the same setting from which the expected text is made below, so the replaced
    // fields can be compared in full.
    options.longText = { demo::DemoLongTexts::Kind::Mixed, 300 };
    for (const char* operation : { "news.php?m=comment", "news.php?m=push", "news.php?m=zview", "paper.php?m=index" })
        ASSERT_TRUE(DemoServer::parseSwitch(std::string(operation) + "=long", options.faults));
    startServer(std::move(options));
    const std::string text = demo::DemoLongTexts::make({ demo::DemoLongTexts::Kind::Mixed, 300 });

    struct Case {
        std::string path;
        std::vector<std::string> replaced; // JSON pointers
        std::string kept;
    };
    // The pointers reach into nested places as well, such as a quoted comment and the area of a
    // printed page. The last one of a case names a field the client works with, such as an id or
    // address, which must keep its value.
    const Case cases[] = {
        { "/kavu/news.php?m=comment&newsid=1008&func=news&page=1", { "/variable/data/0/content", "/variable/data/1/pre_comment/content",
            "/variable/data/1/pre_posts/0/content" }, "/variable/data/0/username" },
        { "/kavu/news.php?m=push", { "/variable/list/0/title", "/variable/list/5/title" }, "/variable/list/0/id" },
        { "/kavu/news.php?m=zview&cid=3001", { "/variable/title", "/variable/abstract", "/variable/blocks/0/name" }, "/variable/url" },
        { "/kavu/paper.php?m=index", { "/variable/list/0/areas/0/title" }, "/variable/list/0/areas/0/funcstr" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto reply = base::Json::parse(bodyOf(c.path)).value_or(nullptr);
        for (const auto& pointer : c.replaced)
            EXPECT_EQ(textAtPointer(reply, pointer), text) << pointer;
        // A missing field reads as "", which also differs from the long text. The check for
        // emptiness makes sure that the field is there at all.
        EXPECT_FALSE(textAtPointer(reply, c.kept).empty());
        EXPECT_NE(textAtPointer(reply, c.kept), text);
    }
    EXPECT_EQ(textAtPointer(base::Json::parse(bodyOf("/kavu/news.php?m=detail&id=1001")).value_or(nullptr), "/variable/id"), "1001");
    EXPECT_NE(textAtPointer(base::Json::parse(bodyOf("/kavu/news.php?m=detail&id=1001")).value_or(nullptr), "/variable/title"), text);
}

// Follows a new reader from the code to the login. The registration with a wrong code comes first
// and must not use up the code, since the right one is still accepted after it.
TEST_F(DemoServerTest, RegistersWithTheCodeAndLogsTheNewAccountIn)
{
    startServer();
    auto code = sendJson(ApiConfig::apiUrl("user.php?m=gencode"), { { "telnum", "13700001234" }, { "sysid", "x" } });
    EXPECT_EQ(code.value("status", ""), "success");

    auto wrongCode = post<HttpSubmitRegistration>("user.php?m=regmobile&act=chkcode",
        { { "telnum", "13700001234" }, { "code", "000000" }, { "password", "pw123456" } });
    // A rejected code is reported in the registration unit's status, with the reply itself parsed
    // as usual.
    EXPECT_EQ(wrongCode->registrationUnit->status, "error");
    auto registered = post<HttpSubmitRegistration>("user.php?m=regmobile&act=chkcode",
        { { "telnum", "13700001234" }, { "code", demo::DemoApi::kSmsCode }, { "password", "pw123456" }, { "realname", "赵晴" } });
    EXPECT_EQ(registered->registrationUnit->status, "success");
    EXPECT_EQ(registered->add_integral, 10);

    // The same account is tried with a wrong password first, so the success after it depends on
    // the password chosen at registration.
    auto refused = post<LoginHttp>("user.php?m=login", { { "username", "13700001234" }, { "password", "nope" } });
    EXPECT_FALSE(lastFinished());
    EXPECT_EQ(refused->errorMsg, "用户名或密码错误");
    auto login = post<LoginHttp>("user.php?m=login", { { "username", "13700001234" }, { "password", "pw123456" } });
    ASSERT_TRUE(login->data);
    EXPECT_GT(login->data->uid, 0);
    EXPECT_FALSE(login->data->auth.empty());
    EXPECT_EQ(login->data->realname, "赵晴");
}

// The login reply says who subscribes to the paper and who is a VIP; a recovered password gives
// the account a new auth, so the old one no longer edits the profile.
TEST_F(DemoServerTest, TellsSubscribersAndVipsAtLoginAndANewPasswordEndsTheOldAuth)
{
    startServer();
    struct Case {
        const char* phone;
        bool subscriber;
        int32_t vip;
    };
    // Two accounts of the demo data that differ in both properties, so a reply with fixed values
    // would fail for one of them.
    for (const Case& c : { Case { "13900000001", false, 0 }, Case { "13900000003", true, 1 } }) {
        auto login = post<LoginHttp>("user.php?m=login", { { "username", c.phone }, { "password", "demo1234" } });
        ASSERT_TRUE(login->data) << c.phone;
        EXPECT_EQ(login->data->is_subcriber, c.subscriber) << c.phone;
        EXPECT_EQ(login->data->vip, c.vip) << c.phone;
    }

    logIn("13900000003", "demo1234");
    // Holds on to the user from before the change. The second login makes another user active, and
    // the two auth values can then be compared.
    const auto before = LoginHttp::getActiveUser();
    auto code = sendJson(ApiConfig::apiUrl("user.php"), { { "m", "getpass" }, { "act", "gencode" }, { "telnum", "13900000003" } });
    EXPECT_EQ(code.value("status", ""), "success");
    auto changed = sendJson(ApiConfig::apiUrl("user.php"), { { "m", "getpass" }, { "act", "editpass" }, { "telnum", "13900000003" },
                                                              { "code", demo::DemoApi::kSmsCode }, { "password", "walk5678" } });
    EXPECT_EQ(changed.value("status", ""), "success");
    // The client still acts with the auth of its first login here, because changing the password
    // does not touch its active user. Logging in again before this request would defeat the check.
    auto stale = sendJson(ApiConfig::apiUrl("user.php?m=profile&act=editnickname"), { { "nickname", "新昵称" } });
    EXPECT_EQ(stale.value("status", ""), "error");
    logIn("13900000003", "walk5678");
    EXPECT_NE(LoginHttp::getActiveUser()->auth, before->auth);
}

TEST_F(DemoServerTest, ServesTheStartUpCheckChannelsTopicInboxAndPrintedPaper)
{
    startServer();
    auto check = post<HttpUpdate>("news.php?m=check&city=");
    ASSERT_TRUE(lastFinished());
    EXPECT_EQ(check->flashArray.size(), 2u);
    ASSERT_TRUE(check->noticeUnit);
    // The parser puts these settings into the user defaults and not into the request, so they are
    // read from there.
    auto& defaults = base::UserDefaults::standard();
    EXPECT_TRUE(defaults.boolValue(HttpUpdate::kShowAdKey));
    EXPECT_EQ(defaults.string(HttpUpdate::kPaperMaxDateKey).size(), 10u);

    auto channels = sendJson(ApiConfig::apiUrl("news.php") + "?m=class");
    const auto& variable = channels["variable"];
    EXPECT_EQ(variable["class_news"].size(), 8u);
    EXPECT_EQ(variable["left_menus"].size(), 3u);
    EXPECT_EQ(variable.value("imgurl", ""), server->baseUrl() + "/pictures/");
    EXPECT_EQ(variable.value("city", ""), "济南市");
    // The same operation with a channel id answers the channels below that one instead of the full
    // set.
    auto grid = sendJson(ApiConfig::apiUrl("news.php") + "?m=class", { { "cid", "7" } });
    EXPECT_EQ(grid["variable"]["class_news"].size(), 5u);

    auto topic = post<HttpSpecialTopic>("news.php?m=zview&cid=3001&page=1");
    ASSERT_TRUE(lastFinished());
    // Topic 3001 has its blocks in the order of their styles from 1 to 10. The checks below rely
    // on it: index 7 is the block of style 8, index 9 that of style 10.
    std::vector<int32_t> styles;
    for (const auto& block : topic->specialtypeArray)
        styles.push_back(block->style);
    EXPECT_EQ(styles, (std::vector<int32_t> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_TRUE(topic->hasEnroll);
    // The array holds news units, and a vote is a class derived from them, so the row is first
    // taken out of the variant and then cast.
    auto* pk = std::get_if<std::shared_ptr<NewsUnit>>(&topic->specialtypeArray[7]->array.at(1));
    ASSERT_TRUE(pk);
    auto vote = std::dynamic_pointer_cast<VoteInfoUnit>(*pk);
    ASSERT_TRUE(vote);
    EXPECT_EQ(vote->tpl, "pk");
    // The votes: multiple choice, PK, single choice and a closed one.
    std::vector<std::string> voteids;
    for (const auto& item : topic->specialtypeArray[7]->array) {
        auto* row = std::get_if<std::shared_ptr<NewsUnit>>(&item);
        // Rows of another type and news units that are no votes give null and are passed over.
        if (auto shown = row ? std::dynamic_pointer_cast<VoteInfoUnit>(*row) : nullptr)
            voteids.push_back(shown->voteid + ":" + shown->tpl + ":" + shown->type + ":" + std::to_string(shown->isOpen));
    }
    // The parts are id, template, type and open state. "v2:vote:1:1" is the open vote with
    // multiple choice, "v4:vote:0:0" the closed one with a single choice.
    EXPECT_EQ(voteids, (std::vector<std::string> { "v2:vote:1:1", "v3:pk:0:1", "v1:vote:0:1", "v4:vote:0:0" }));
    // The block lists the hot comment and the four newest of six.
    EXPECT_EQ(topic->specialtypeArray[9]->array.size(), 5u);
    EXPECT_EQ(topic->url, server->baseUrl() + "/web/topic/3001.html");
    // The news block opens every kind of item, and the rich text links out of the app and into it.
    std::set<std::string> funcs;
    for (const auto& item : topic->specialtypeArray[0]->array) {
        if (auto* row = std::get_if<std::shared_ptr<NewsUnit>>(&item); row && *row)
            funcs.insert((*row)->func);
    }
    EXPECT_EQ(funcs, (std::set<std::string> { "ad", "list", "news", "notice", "web" }));
    auto* text = std::get_if<std::shared_ptr<NewsUnit>>(&topic->specialtypeArray[2]->array.at(0));
    ASSERT_TRUE(text);
    auto paragraph = std::dynamic_pointer_cast<Subject_textEntity>(*text);
    ASSERT_TRUE(paragraph);
    EXPECT_NE(paragraph->html.find("href=\"https://"), std::string::npos);
    EXPECT_NE(paragraph->html.find("href=\"nuvaloqt://watchNews?m=news&id=1003\""), std::string::npos);
    // The topics of the page's other cases: one block without a type bar, no blocks, colour tags
    // of each count beside a grid of three.
    struct TopicCase {
        const char* id;
        int32_t showtype;
        std::vector<size_t> items;
    };
    for (const auto& wanted : { TopicCase { "3002", 0, { 2 } }, TopicCase { "3003", 1, {} }, TopicCase { "3004", 1, { 1, 2, 3, 5, 3 } } }) {
        auto other = post<HttpSpecialTopic>(std::string("news.php?m=zview&cid=") + wanted.id + "&page=1");
        ASSERT_TRUE(lastFinished()) << wanted.id;
        std::vector<size_t> items;
        for (const auto& block : other->specialtypeArray)
            items.push_back(block->array.size());
        EXPECT_EQ(items, wanted.items) << wanted.id;
        EXPECT_EQ(other->showtype, wanted.showtype) << wanted.id;
    }

    auto inbox = post<HttpMessage>("news.php?m=push", { { "type", "notice" } });
    ASSERT_TRUE(lastFinished());
    ASSERT_EQ(inbox->messageArray.size(), 6u);
    EXPECT_EQ(inbox->messageArray[0]->mid, 106);
    // The id sent is that of the newest message in the list above, so nothing newer is left to
    // send.
    EXPECT_TRUE(post<HttpMessage>("news.php?m=push", { { "mid", "106" } })->messageArray.empty());

    auto paper = sendJson(ApiConfig::apiUrl("paper.php") + "?m=index", { { "date", "" }, { "w", "622" }, { "h", "888" } });
    EXPECT_EQ(paper["Message"].value("messagestr", ""), "success");
    ASSERT_EQ(paper["variable"]["list"].size(), 5u);
    const auto& area = paper["variable"]["list"][0]["areas"][0];
    // An outline is a list of x,y corners separated by semicolons, within the page size of 622 by
    // 888 sent along. This one is a rectangle from 31,151 to 591,400.
    EXPECT_EQ(area.value("points", ""), "31,151;591,151;591,400;31,400");
    EXPECT_EQ(area.value("funcstr", ""), "1001");
    // A slanted outline, an edition led by an article without a picture, an edition without areas.
    EXPECT_EQ(paper["variable"]["list"][3]["areas"][2].value("points", ""), "398,417;591,417;591,844;261,844");
    // The default "?" tells a field that is there but empty from one that is missing.
    EXPECT_EQ(paper["variable"]["list"][2]["areas"][0].value("thumb", "?"), "");
    EXPECT_TRUE(paper["variable"]["list"][4]["areas"].empty());
    // An empty date asks for the newest issue, so its date is also the latest one available.
    EXPECT_EQ(paper["variable"].value("paper_max_date", ""), paper["variable"].value("pdate", ""));
    // A date without an issue is a regular answer with "fail" in it. It is not a refusal, as the
    // count below confirms.
    auto missing = sendJson(ApiConfig::apiUrl("paper.php") + "?m=index", { { "date", "19990101" } });
    EXPECT_EQ(missing["Message"].value("messagestr", ""), "fail");
    EXPECT_EQ(server->refusedCount(), 0);
}

TEST(DemoCommonParameters, AcceptsTheClientsParametersAndRefusesAnyChange)
{
    // The process has to exist before the client is asked for its parameters. No server is
    // started: the check is called directly with a request made from them.
    testsupport::TestProcess process;
    auto request = [](SystemUtils::Params params) {
        demo::DemoRequest r;
        for (auto& entry : params)
            r.fields.push_back(entry);
        return r;
    };
    auto params = RequestParams::moreInfo();
    EXPECT_EQ(demo::CommonParameters::refusal(request(params)), std::nullopt);

    // A form that names nobody sends an empty "userid" in place of the "0" of the token.
    auto anonymous = params;
    anonymous["userid"] = "";
    EXPECT_EQ(demo::CommonParameters::refusal(request(anonymous)), std::nullopt);

    struct Case {
        const char* field;
        const char* value;
        const char* reason;
    };
    // The reasons show the order of the checks: time, then session, then token. "2015121318264" is
    // one digit short of a full time. Another user id leaves the session valid and is noticed by
    // the token.
    const Case cases[] = {
        { "time", "", "no time" },
        { "time", "2015121318264", "no time" },
        { "session", "", "session does not match" },
        { "userid", "7", "token does not match" },
        { "token", "0", "token does not match" },
    };
    for (const auto& c : cases) {
        auto changed = params;
        changed[c.field] = c.value;
        EXPECT_EQ(demo::CommonParameters::refusal(request(changed)), std::optional<std::string>(c.reason)) << c.field;
    }
    // The hour of "time" is part of the session: an hour later the session no longer matches.
    auto later = params;
    // Index 9 is the second digit of the hour in a time such as 20151213182645. A 9 goes down to
    // 8, because the character after '9' is not a digit and the time would then fail for its form
    // instead.
    later["time"][9] = static_cast<char>(later["time"][9] == '9' ? '8' : later["time"][9] + 1);
    EXPECT_EQ(demo::CommonParameters::refusal(request(later)), std::optional<std::string>("session does not match"));
}

// Most scripts belong in the /kavu/ directory, the ads and enrolment scripts at the root. The news
// script exists at the root too, but there it answers nothing of these cases except the saving of
// a vote.
TEST_F(DemoServerTest, EachScriptAnswersOnlyWhereTheClientLooksForIt)
{
    startServer(loggingOptions());
    struct Case {
        const char* path;
        bool served;
    };
    const Case cases[] = {
        { "/kavu/news.php?m=class", true },
        { "/kavu/user.php?m=area", true },
        { "/kavu/paper.php?m=index", true },
        { "/kavu/ask.php?m=index&cid=4&page=1", true },
        { "/kavu/service.php?m=weather", true },
        { "/kavu/news.php?m=vote&act=save", true }, // the article's vote
        { "/ads.php?m=log", true },
        { "/active.php?m=join", true },
        { "/news.php?m=vote&act=save", true }, // the topic's vote
        { "/news.php?m=class", false },
        { "/news.php?m=vote", false },
        { "/user.php?m=login", false },
        { "/paper.php?m=index", false },
        { "/ask.php?m=index", false },
        { "/service.php?m=weather", false },
        { "/upload.php?type=image", false },
        { "/kavu/ads.php?m=log", false },
        { "/kavu/active.php?m=join", false },
    };
    // A running total, as waitForLog() counts the lines of the whole log. It goes up with each
    // misplaced request, so one that is not logged is noticed at its own path.
    size_t misplaced = 0;
    for (const auto& c : cases) {
        const int status = statusOf(c.path);
        if (c.served) {
            EXPECT_EQ(status, 200) << c.path;
        } else {
            EXPECT_EQ(status, 404) << c.path;
            EXPECT_TRUE(waitForLog("not found POST ", ++misplaced)) << c.path << " is not logged";
        }
    }
    // A script in the wrong place is answered as not found, which is kept apart from the refusals
    // for bad parameters.
    EXPECT_EQ(server->refusedCount(), 0);
}

TEST_F(DemoServerTest, StalledRequestsHoldUpNoOtherAndEndByThemselves)
{
    auto options = loggingOptions();
    ASSERT_TRUE(DemoServer::parseSwitch("news.php?m=list=stall", options.faults));
    // Longer than the waits in this part of the test, so a held request cannot end by itself and
    // make room for the check below.
    options.stallSeconds = 120;
    startServer(std::move(options));

    // More stalled requests than the library's pool has worker threads, each sent once the one
    // before is held.
    const size_t stalledCount = CPPHTTPLIB_THREAD_POOL_COUNT + 2;
    std::vector<std::future<int>> stalled;
    for (size_t i = 0; i < stalledCount; ++i) {
        stalled.push_back(std::async(std::launch::async, [this] { return statusOf("/kavu/news.php?m=list&cid=1&page=1", 60); }));
        if (!waitForLog("stalled POST ", i + 1)) {
            // Adds a failure and leaves the loop instead of returning from the test, so that the
            // server is still stopped and the requests already held are let go.
            ADD_FAILURE() << "request " << i + 1 << " is not held";
            break;
        }
    }
    // Waits ten seconds at most, far less than the stall, so an answer proves that the request did
    // not queue behind the held ones.
    EXPECT_EQ(statusOf("/kavu/news.php?m=class", 10), 200) << "answered while the others are held";
    // Stopping the server releases them.
    server->stop();
    // The threads use the server through statusOf(), so they must have ended before startServer()
    // replaces it. Their results are not checked, as stopping the server cut them off.
    for (auto& request : stalled)
        request.wait();

    // A stalled request is held for its time only, and then answered as timed out.
    options = loggingOptions();
    ASSERT_TRUE(DemoServer::parseSwitch("news.php?m=list=stall", options.faults));
    options.stallSeconds = 0.2;
    startServer(std::move(options));
    // The stall of 0.2 seconds ends well before the client's ten, so the status comes from the
    // server and not from a timeout on this side.
    EXPECT_EQ(statusOf("/kavu/news.php?m=list&cid=1&page=1", 10), 504);
    EXPECT_TRUE(server->isRunning());
}

// A port another server holds is refused, not shared, so that a caller that keeps its port can
// tell and take another.
TEST_F(DemoServerTest, RefusesAPortInUseWithAClearError)
{
    startServer();
    // The port is taken from the running server, which makes the conflict certain without a fixed
    // number in the test.
    DemoServer::Options same;
    same.port = server->port();
    DemoServer second(std::move(same));
    EXPECT_FALSE(second.start());
    EXPECT_EQ(second.errorText(), "cannot listen on 127.0.0.1:" + std::to_string(server->port()));
    // After a failed start there is no port to report, and a caller can tell this by the -1.
    EXPECT_EQ(second.port(), -1);
    EXPECT_EQ(statusOf("/kavu/news.php?m=class", 10), 200) << "the first still answers";
}

TEST_F(DemoServerTest, RecordsEachEnrolmentWithItsTopicAndItsFieldsAlone)
{
    startServer();
    // Enrolment is reached through rootUrl() because its script lies outside the API's directory.
    // This first request only checks and must leave no record.
    auto check = sendJson(ApiConfig::rootUrl("active.php?m=join&act=check"), { { "id", "3001" }, { "func", "zt" } });
    EXPECT_EQ(check.value("status", ""), "success");
    EXPECT_FALSE(check.value("uploadapi", "").empty());
    auto sent = sendJson(ApiConfig::rootUrl("active.php?m=join&id=3001&func=zt"), { { "uname", "王" }, { "uppic", "1,2" } });
    EXPECT_EQ(sent.value("status", ""), "success");
    auto enrolments = server->enrolments();
    // One entry after two requests shows that the check was not recorded as an enrolment.
    ASSERT_EQ(enrolments.size(), 1u);
    EXPECT_EQ(enrolments[0].topic, "3001");
    std::map<std::string, std::string> fields(enrolments[0].fields.begin(), enrolments[0].fields.end());
    // The comparison is for equality: neither the common parameters, which travel in the same
    // form, nor the id and func from the query may appear among the reader's fields.
    EXPECT_EQ(fields, (std::map<std::string, std::string> { { "uname", "王" }, { "uppic", "1,2" } }));
}

TEST_F(DemoServerTest, ServesTheQuestionRulesPageOnTheApiServersAddress)
{
    startServer();
    httplib::Client client(server->baseUrl());
    // A plain GET without common parameters is enough for a page.
    auto page = client.Get("/qo/2023.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("提问规则"), std::string::npos);
    // Another page name in the same directory is not found, so the server does not answer the
    // whole directory with the rules.
    EXPECT_EQ(client.Get("/qo/2024.html")->status, 404);
}

// The article's statement row opens this page on the server the app talks to.
TEST_F(DemoServerTest, ServesTheRightsStatementPageAmongTheWebPages)
{
    startServer();
    httplib::Client client(server->baseUrl());
    auto page = client.Get("/web/statement.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // The character set is part of the type, since the page's text is Chinese and is compared as
    // UTF-8 below.
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("版权"), std::string::npos);
    EXPECT_EQ(client.Get("/web/missing.html")->status, 404);
}
