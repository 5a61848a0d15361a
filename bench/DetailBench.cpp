/*
 * Times the step from a reply's JSON text to the request's record, with no server involved. Each
 * benchmark sets up a BenchHome, has longArticle or topicOfTwentyBlocks write one body, and hands
 * that same text to handleResult on each pass, so building the body stays outside the timed loop.
 * Both bodies take entries from comment and vote and wrap their content in a "variable" object.
 * The home is declared first in each benchmark and so is destroyed last, after the request.
 */
#include "Model/DB/DataBaseOperations.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/HttpSpecialTopic.h"
#include "platform/base/Clock.h"
#include "platform/base/ProcessContext.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// A process on a home folder with the database, and a main loop on a manual clock (comment
// times are relative to it), for the life of one benchmark.
class BenchHome {
public:
    // The process id in the folder name keeps runs at the same time apart; within one run the
    // benchmarks use the same path in turn, each after the one before has removed it.
    BenchHome()
        : m_folder(std::filesystem::temp_directory_path() / ("ferroval-detail-bench-" + std::to_string(getpid())))
    {
        // 1457136000 is midnight UTC on 2016-03-05. With the clock held there, the age of a
        // comment does not depend on the day the benchmark runs.
        m_process.emplace(base::ProcessContext::Options {
            .home = m_folder, .clock = std::make_shared<base::ManualClock>(1457136000.0), .server = {} });
        DataBaseOperations::shareInst().addNewVoteHistoryInfo("vote-3");
    }
    ~BenchHome()
    {
        m_process.reset(); // closes the database before its folder goes
        std::filesystem::remove_all(m_folder);
    }

private:
    std::filesystem::path m_folder;
    // Optional so that the destructor can end it by hand: members are destroyed only after the
    // destructor's body, which would be after the folder was removed.
    std::optional<base::ProcessContext> m_process;
};

// One comment with an earlier one nested in it. `i` gives the id (7 makes "1007"), and every third
// comment from 0 on has status 2: of the article's five, numbers 0 and 3.
nlohmann::json comment(int i)
{
    return { { "id", std::to_string(1000 + i) }, { "docid", "81234" }, { "userid", i }, { "username", "网友" + std::to_string(i) },
        { "addtime", "2016-03-04 20:00:00" }, { "area", "青岛" }, { "content", "评论内容，说得很有道理。" }, { "support", "12" },
        { "reply", 0 }, { "avatar", "http://img.test/u.jpg" }, { "is_support", 0 }, { "status", i % 3 == 0 ? 2 : 0 },
        { "pre_comment", { { "id", "999" }, { "username", "前一位" }, { "content", "先说两句" } } } };
}

// One open vote. Its four options count 0, 10, 20 and 30, which add up to the 60 in `sum`; keep
// the two in step. Odd numbers get the tpl "pk", even ones "vote", so the article's vote(1) is a
// "pk".
nlohmann::json vote(int i)
{
    auto options = nlohmann::json::array();
    for (int o = 0; o < 4; ++o)
        options.push_back({ { "opid", std::to_string(o) }, { "name", "选项" + std::to_string(o) }, { "num", 10 * o } });
    return { { "voteid", "vote-" + std::to_string(i) }, { "title", "你怎么看" }, { "date", "2016-03-01" }, { "ntime", "2016-03-01 00:00:00" },
        { "sum", 60 }, { "open", 1 }, { "tpl", i % 2 ? "pk" : "vote" }, { "type", "0" }, { "total", "60人参与" }, { "is_voted", 0 },
        { "item", options } };
}

// About 20,000 characters of body text in 100 paragraphs, with 30 pictures.
std::string longArticle()
{
    std::string text;
    auto images = nlohmann::json::array();
    for (int p = 0; p < 100; ++p) {
        text += "\u3000\u3000";
        for (int s = 0; s < 10; ++s)
            text += "市民们纷纷表示地铁开通后出行更加方便。"; // 19 characters
        // Every third paragraph alone would give 34 pictures; the size check stops at 30, the last
        // in paragraph 87. The marker is written before the picture is added, so its number is the
        // picture's zero-based place in `images`.
        if (p % 3 == 0 && images.size() < 30) {
            text += "[img]" + std::to_string(images.size()) + "[/img]";
            images.push_back("http://img.test/article/" + std::to_string(images.size()) + ".jpg");
        }
        text += "\n";
    }
    auto relation = nlohmann::json::array();
    auto cmts = nlohmann::json::array();
    auto votes = nlohmann::json::array();
    for (int i = 0; i < 5; ++i) {
        relation.push_back({ { "m", "news" }, { "id", std::to_string(80000 + i) }, { "title", "相关新闻" }, { "thumb", "http://img.test/r.jpg" },
            { "inputtime", "2016-03-01 10:00:00" }, { "good", "3" }, { "cmtnum", "4" },
            { "client_setting", { { "show_date", 1 }, { "show_cmtnum", 1 }, { "show_cmtnum_0", 0 }, { "show_good", 1 }, { "show_good_0", 0 } } } });
        cmts.push_back(comment(i));
    }
    votes.push_back(vote(1));
    nlohmann::json article = { { "id", "81234" }, { "title", "青岛地铁三号线全线贯通" }, { "ntime", "2016-03-05 08:07:09" },
        { "src", "半岛都市报" }, { "description", "摘要" }, { "text", text }, { "img", images }, { "thumb", "http://img.test/t.jpg" },
        { "url", "http://m.test/81234.html" }, { "video", { { "img", "http://img.test/v.jpg" }, { "file", "http://video.test/v.mp4" } } },
        { "cmtnum", 321 }, { "cmtstyle", 1 }, { "share", 1 }, { "comment", 1 }, { "relation", relation }, { "cmts", cmts },
        { "votes", votes }, { "remark", { { "good", 10 }, { "bad", 1 }, { "speechless", 0 }, { "sympathy", 2 }, { "remark", "" } } },
        { "footad", { { "func", "web" }, { "funcstr", "http://ad.test" }, { "img", "http://img.test/ad.jpg" }, { "ratio", 0.25 }, { "title", "广告" } } } };
    return nlohmann::json({ { "variable", article } }).dump();
}

// 20 blocks cycling through every kind, ten items each.
std::string topicOfTwentyBlocks()
{
    const int styles[] = { 2, 3, 4, 8, 9, 10 };
    auto blocks = nlohmann::json::array();
    for (int b = 0; b < 20; ++b) {
        // Twenty blocks over six styles do not divide evenly: styles 2 and 3 come four times, the
        // others three times.
        int style = styles[b % 6];
        auto data = nlohmann::json::array();
        for (int i = 0; i < 10; ++i) {
            // Numbers the items through the whole topic, so that ids do not repeat between blocks:
            // item 2 of block 3 is 32.
            int n = b * 10 + i;
            switch (style) {
            case 8: data.push_back(vote(n)); break;
            case 9: data.push_back({ { "t", "text" }, { "n", "姓名" }, { "i", "" }, { "v", "" } }); break;
            case 10: data.push_back(comment(n)); break;
            // Styles 2, 3 and 4 get the same record, so their blocks differ in kind only by the
            // style number.
            default:
                data.push_back({ { "title", "专题新闻" + std::to_string(n) }, { "abstract", "摘要" }, { "ntime", "2016-03-05 08:07:09" },
                    { "thumb", "http://img.test/n.jpg" }, { "img", "http://img.test/b.jpg" }, { "ratio", 0.5 }, { "func", "news" },
                    { "funcstr", std::to_string(n) }, { "icon", "news" }, { "html", "<p>正文</p>" }, { "height", "120" },
                    { "good", "1" }, { "cmtnum", "2" }, { "client_setting", { { "show_date", 1 } } } });
            }
        }
        blocks.push_back({ { "typeid", b }, { "name", "栏目" + std::to_string(b) }, { "order", b }, { "style", style }, { "intro", "" }, { "data", data } });
    }
    nlohmann::json topic = { { "title", "两会特别报道" }, { "abstract", "聚焦两会" }, { "banner", "http://img.test/banner.jpg" },
        { "thumb", "http://img.test/thumb.jpg" }, { "update", "1457136000" }, { "url", "http://m.test/zt/42.html" }, { "showtype", 1 },
        { "blocks", blocks } };
    return nlohmann::json({ { "variable", topic } }).dump();
}

}

// Parsing a long article (about 20,000 characters, 30 pictures) into its record.
static void BM_ParseLongArticle(benchmark::State& state)
{
    BenchHome home;
    auto body = longArticle();
    // One request serves all passes: its construction is not timed, and each pass after the first
    // starts from the state the previous one left.
    auto request = std::make_shared<HttpNewsDetail>();
    for (auto _ : state) {
        request->handleResult(body);
        benchmark::DoNotOptimize(request->newsdetailunit);
    }
    // Counts bytes of JSON, not characters: a Chinese character takes three bytes in UTF-8.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_ParseLongArticle)->Unit(benchmark::kMicrosecond);

// Parsing a topic of 20 blocks of every kind, its open votes looked up in the vote history.
static void BM_ParseTopicOfTwentyBlocks(benchmark::State& state)
{
    BenchHome home;
    auto body = topicOfTwentyBlocks();
    auto request = std::make_shared<HttpSpecialTopic>();
    for (auto _ : state) {
        request->handleResult(body);
        benchmark::DoNotOptimize(request->specialtypeArray);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_ParseTopicOfTwentyBlocks)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
