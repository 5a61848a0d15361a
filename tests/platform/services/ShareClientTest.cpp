/*
 * Follows share requests from the call to the callback, and incoming addresses to the platform
 * they belong to. In the fixture a RecordingShareClient holds each request as pending until the
 * test answers it; the result then reaches the caller when the run loop runs. The last test uses
 * the program's own client instead, which fails its shares on the loop.
 */
#include "platform/services/ShareClient.h"

#include "platform/services/QQApiInterface.h"
#include "platform/services/TencentOAuth.h"
#include "platform/services/WXApi.h"
#include "support/RecordingShareClient.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace services;

namespace {

// Keeps the responses in order of arrival, so a test can tell which address produced which, and
// that other platforms' addresses produced none.
class RecordingWeChatDelegate : public WXApiDelegate {
public:
    std::vector<WXBaseResp> responses;
    void onResp(const WXBaseResp& response) override { responses.push_back(response); }
};

class ShareClientTest : public ::testing::Test {
protected:
    ShareClientTest()
    {
        // Runs after the members are initialised, so share is already installed. The ids connected
        // here decide which schemes are accepted later, and Tencent Weibo is left out on purpose
        // of the test that needs an unconnected platform.
        share.registerApp("3e8b1f6a9c2d");
        share.connectSinaWeibo("2846193057", "secret", "http://m.news.example");
        share.connectWeChat("wx7c3e9a1f5b2d8e40", { WXApi::EntryName });
        share.connectQQ("1104829367", { QQApiInterface::EntryName, TencentOAuth::EntryName });
        share.connectMail();
    }
    testsupport::TestProcess process;
    std::shared_ptr<testsupport::RecordingShareClient> recording = std::make_shared<testsupport::RecordingShareClient>();
    // The comma expression installs the recording client in the process first and then binds the
    // reference to it, so process and recording must be declared above.
    testsupport::RecordingShareClient& share = (process.context().install<ShareClient>(recording), *recording);
};

}

TEST_F(ShareClientTest, AShareWaitsForItsAnswerWhichArrivesOnTheRunLoop)
{
    std::vector<ShareResult> results;
    auto record = [&](const ShareResult& result) { results.push_back(result); };
    ShareContent content { "正文", "", "http://img.example/1.jpg", "标题", "http://news.example/1", "摘要", ShareContent::MediaType::News };

    share.shareContent(ShareTypeWeixiTimeline, content, record);
    // The sheet names no platform yet, so it can be answered by whichever one the reader picks.
    share.showShareActionSheet(content, record);
    ASSERT_EQ(share.pending().size(), 2u);
    EXPECT_EQ(share.pending()[0].platform, ShareTypeWeixiTimeline);
    EXPECT_EQ(share.pending()[0].content.url, "http://news.example/1");

    // An answer returns true if a request was waiting and uses that request up: two requests take
    // two answers, and the third finds none. The callbacks still wait for the loop.
    EXPECT_TRUE(share.answer({ ShareTypeWeixiTimeline, ShareState::Success, 0, {} }));
    EXPECT_TRUE(share.answer({ ShareTypeMail, ShareState::Cancel, 0, {} })); // the reader chose mail in the sheet
    EXPECT_FALSE(share.answer({ ShareTypeQQ, ShareState::Success, 0, {} })) << "nothing waits any more";
    EXPECT_TRUE(results.empty());
    process.runUntilIdle();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].state, ShareState::Success);
    EXPECT_EQ(results[1].platform, ShareTypeMail);
    EXPECT_EQ(results[1].state, ShareState::Cancel);
}

TEST_F(ShareClientTest, APlatformThatWasNeverConnectedFailsWithoutWaiting)
{
    std::optional<ShareResult> result;
    share.followUser(ShareTypeTencentWeibo, "newspaper", [&](const ShareResult& r) { result = r; });
    // The request never joins the pending ones, as nobody could answer it; its failure is read
    // after the loop has run.
    EXPECT_TRUE(share.pending().empty());
    process.runUntilIdle();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->platform, ShareTypeTencentWeibo);
    EXPECT_EQ(result->state, ShareState::Fail);
}

TEST_F(ShareClientTest, CallbackAddressesGoToThePlatformThatOwnsTheirScheme)
{
    auto delegate = std::make_shared<RecordingWeChatDelegate>();

    // The code is percent-decoded on its way to the delegate, from C%2B1 to C+1.
    EXPECT_TRUE(share.handleOpenURL("wx7c3e9a1f5b2d8e40://oauth?code=C%2B1&state=login", "weixin", "", delegate));
    ASSERT_EQ(delegate->responses.size(), 1u);
    EXPECT_EQ(delegate->responses[0].kind, WXBaseResp::Kind::SendAuth);
    EXPECT_EQ(delegate->responses[0].code, "C+1");
    EXPECT_EQ(delegate->responses[0].errCode, 0);
    // The ret value of a share's answer becomes the errCode, here -2.
    EXPECT_TRUE(share.handleOpenURL("wx7c3e9a1f5b2d8e40://platformId=wechat?ret=-2", delegate));
    EXPECT_EQ(delegate->responses.at(1).errCode, -2) << "the reader cancelled the share";

    EXPECT_TRUE(share.handleOpenURL("tencent1104829367://qzapp/mqzone/0?generalpastboard=1", delegate));
    EXPECT_EQ(TencentOAuth::handledUrls().size(), 1u);
    // The connected QQ id 1104829367 is 41DA5BB7 in hexadecimal, so both this scheme and the
    // decimal one above lead to the same app.
    EXPECT_TRUE(share.handleOpenURL("QQ41DA5BB7://response_from_qq?error=0", delegate)) << "the id as eight hexadecimal digits";
    EXPECT_TRUE(share.handleOpenURL("wb2846193057://response", delegate));

    EXPECT_FALSE(share.handleOpenURL("nuvaloqt://home", delegate));
    // The wx prefix does not suffice; the whole id has to be the connected one.
    EXPECT_FALSE(share.handleOpenURL("wx0000000000000000://oauth?code=1", delegate));
    // Still the two WeChat responses: the Tencent, QQ and Weibo addresses were handled without
    // telling this delegate, and the refused ones did not reach it either.
    EXPECT_EQ(delegate->responses.size(), 2u);
}

TEST(ShareClient, TheProgramsClientReachesNoPlatformAndFailsEveryShareLater)
{
    testsupport::TestProcess process;
    auto& share = ShareClient::shared();
    // WeChat is connected here, so the failure below does not come from a missing connection.
    share.connectWeChat("wx7c3e9a1f5b2d8e40", { WXApi::EntryName });
    std::vector<ShareResult> results;
    auto record = [&](const ShareResult& r) { results.push_back(r); };
    share.shareContent(ShareTypeWeixiSession, {}, record);
    share.showShareActionSheet({}, record);
    EXPECT_TRUE(results.empty()) << "never inside the call";
    process.runUntilIdle();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].platform, ShareTypeWeixiSession);
    EXPECT_EQ(results[0].state, ShareState::Fail);
    EXPECT_EQ(results[1].state, ShareState::Fail);
}
