// The program's topic walk in-process against the demo server: the demo topic opened from the
// home list, each of its blocks brought up by the type bar, its votes cast, its comments liked and
// answered, its rows and link opened, its share rewarded, the other demo topics and an unknown
// topic's failure, each with its picture.

#include "DemoWalk.h"

#include <filesystem>
#include <map>
#include <string>

using TopicWalk = DemoWalk;

TEST_F(TopicWalk, ShowsEveryBlockKindAndTheTopicsOtherCases)
{
    auto run = walk("topic");
    EXPECT_TRUE(run.passed) << testing::PrintToString(run.shown);
    auto step = [&](const std::string& name) {
        for (const auto& found : run.steps)
            if (found.name == name)
                return found;
        Walk::Step missing;
        missing.name = name;
        missing.shown = "(no step)";
        return missing;
    };
    auto opened = step("topic row");
    EXPECT_EQ(opened.facts.counts["blocks"], 10) << opened.shown;
    EXPECT_EQ(opened.facts.numbers["type bar"], 3 * 30 + 4 * 10) << opened.shown;
    EXPECT_TRUE(opened.facts.flags["banner"]) << opened.shown;
    // Each block of the demo topic is of its own style, 1 to 10.
    for (int block = 1; block <= 10; ++block) {
        auto shown = step("topic block " + std::to_string(block));
        EXPECT_EQ(shown.facts.counts["style"], block) << shown.shown;
    }
    // The votes: options, then the results once the server counted the vote; the PK vote's
    // support counted; the single-choice vote open, the closed one with its results.
    auto options = step("vote options");
    EXPECT_EQ(options.facts.counts["buttons"], 4) << options.shown;
    EXPECT_TRUE(options.facts.flags["commit"]) << options.shown;
    auto committed = step("vote committed");
    EXPECT_TRUE(committed.facts.flags["voted"]) << committed.shown;
    EXPECT_EQ(committed.facts.counts["chosen"], 2) << committed.shown;
    EXPECT_EQ(committed.facts.counts["sum"], options.facts.counts["sum"] + 1) << committed.shown;
    EXPECT_EQ(committed.facts.counts["buttons"], 0) << committed.shown;
    auto pk = step("PK side supported");
    EXPECT_TRUE(pk.facts.flags["voted"]) << pk.shown;
    EXPECT_GT(pk.facts.numbers["left bar"], 91) << pk.shown;
    auto single = step("single-choice vote");
    EXPECT_GT(single.facts.counts["buttons"], 0) << single.shown;
    auto closed = step("closed vote");
    EXPECT_EQ(closed.facts.counts["open"], 0) << closed.shown;
    EXPECT_EQ(closed.facts.counts["buttons"], 0) << closed.shown;
    // One block: no header and no type bar, whatever "showtype" says.
    auto one = step("one-block topic");
    EXPECT_EQ(one.facts.counts["blocks"], 1) << one.shown;
    EXPECT_EQ(one.facts.numbers["type bar"], 0) << one.shown;
    EXPECT_EQ(one.facts.numbers["header"], 0) << one.shown;
    EXPECT_EQ(step("colour tags").facts.counts["blocks"], 5) << step("colour tags").shown;
    EXPECT_EQ(step("picture grid of three").facts.counts["style"], 5) << step("picture grid of three").shown;
    // The comments: a like after the login and a reply to a quoted comment, both held by the
    // server (the reopened topic shows them); the comment page; a row read; the text's link; the
    // share's reward recorded.
    auto liked = step("topic comment liked");
    EXPECT_FALSE(liked.facts.flags["logged in before"]) << liked.shown;
    EXPECT_TRUE(liked.facts.flags["plus one"]) << liked.shown;
    EXPECT_EQ(step("topic reply typed").facts.texts["placeholder"], "回复：老街坊") << step("topic reply typed").shown;
    auto reply = step("topic reply shown");
    EXPECT_TRUE(reply.facts.flags["like kept"]) << reply.shown;
    EXPECT_EQ(step("topic more comments").facts.texts["func"], "zt") << step("topic more comments").shown;
    EXPECT_TRUE(step("topic row read").facts.flags["read"]) << step("topic row read").shown;
    EXPECT_EQ(step("topic text link").facts.texts["article"], "1003") << step("topic text link").shown;
    const auto rewards = server->shareRewards();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].shareType, "weixitimeline");
    EXPECT_EQ(rewards[0].func, "zt");
    EXPECT_TRUE(step("topic without blocks").facts.flags["tip"]) << step("topic without blocks").shown;
    EXPECT_EQ(step("unknown topic").facts.texts["error"], "数据请求失败") << step("unknown topic").shown;
    EXPECT_EQ(step("unknown topic retried").facts.texts["error"], "数据请求失败") << step("unknown topic retried").shown;
    for (const auto& shown : run.steps)
        EXPECT_TRUE(!shown.picture.empty() && std::filesystem::exists(shown.picture)) << shown.name;

    // The enrolment: filled by touch, sent with the ids of its uploads, which the server keeps.
    auto form = step("enrolment form");
    EXPECT_EQ(form.facts.counts["fields"], 7) << form.shown;
    // The reason written with the keyboard up: the lifted page shows the box whole above it.
    auto typed = step("enrolment typed");
    EXPECT_TRUE(typed.facts.flags["typing"]) << typed.shown;
    EXPECT_TRUE(typed.facts.flags["box whole"]) << typed.shown;
    EXPECT_TRUE(typed.facts.flags["list down to the keyboard"]) << typed.shown;
    auto filled = step("enrolment filled");
    EXPECT_EQ(filled.facts.texts["ufocus"], "街巷改造,公园绿地") << filled.shown;
    EXPECT_EQ(step("enrolment picture").facts.counts["pictures"], 1) << step("enrolment picture").shown;
    EXPECT_TRUE(step("enrolment video").facts.flags["play mark"]) << step("enrolment video").shown;
    EXPECT_EQ(step("enrolment gallery").facts.counts["photos"], 1) << step("enrolment gallery").shown;
    auto full = step("enrolment video full screen");
    EXPECT_GT(full.facts.numbers["height"], full.facts.numbers["width"]) << full.shown;
    auto sent = step("enrolment sent");
    EXPECT_TRUE(sent.facts.flags["add another"]) << sent.shown;
    const auto enrolments = server->enrolments();
    ASSERT_EQ(enrolments.size(), 1u);
    EXPECT_EQ(enrolments[0].topic, "3001");
    std::map<std::string, std::string> fields(enrolments[0].fields.begin(), enrolments[0].fields.end());
    EXPECT_EQ(fields["uppic"], sent.facts.texts["picture ids"]);
    EXPECT_EQ(fields["upvideo"], sent.facts.texts["video id"]);
    EXPECT_FALSE(fields["uppic"].empty());
    EXPECT_EQ(fields["uname"], "王小明");
    EXPECT_EQ(fields["utel"], "13700001234");
    EXPECT_EQ(fields["uage"], "30至50岁");
    EXPECT_EQ(fields["ufocus"], "街巷改造,公园绿地");
    EXPECT_EQ(fields["ureason"], "家住老城区，想看看街巷改造。");
}
