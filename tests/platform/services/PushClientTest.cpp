/*
 * Checks that the push client takes its settings from a property list and confirms changes of tags
 * and alias through callbacks on the run loop. The client belongs to the current process, so the
 * fixture starts a process first, and a test that relaunches has to ask for the client again.
 */
#include "platform/services/PushClient.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

using services::PushClient;

namespace {

class PushClientTest : public ::testing::Test {
protected:
    std::filesystem::path writeFile(const std::string& name, const std::string& text)
    {
        auto path = process.home() / name;
        std::ofstream(path) << text;
        return path;
    }

    // Must stay above push: members are initialised in order, and shared() has to be asked when
    // this process already exists.
    testsupport::TestProcess process;
    PushClient& push = PushClient::shared();
};

}

TEST_F(PushClientTest, IsSetUpFromTheConfigurationAmongTheAppsResources)
{
    ASSERT_TRUE(push.setupWithOption(std::nullopt));
    ASSERT_TRUE(push.configuration());
    // Checked by length alone, so another key of 24 characters passes too.
    EXPECT_EQ(push.configuration()->appKey.size(), 24u);
    EXPECT_FALSE(push.configuration()->channel.empty());
    EXPECT_FALSE(push.configuration()->production);
}

TEST_F(PushClientTest, StaysUnconfiguredWithoutAUsableConfiguration)
{
    // Points the resources at the home folder, which holds no configuration, before the relaunch,
    // so that the new process starts with it.
    process.environment().resources = process.home();
    process.relaunch(testsupport::TestProcess::kDefaultWallTime);
    PushClient& unconfigured = PushClient::shared(); // the new process's client
    EXPECT_FALSE(unconfigured.setupWithOption(std::nullopt)) << "no resource";
    EXPECT_FALSE(unconfigured.isSetUp());

    auto noKey = writeFile("nokey.plist", "<plist><dict><key>CHANNEL</key><string>c</string></dict></plist>");
    EXPECT_FALSE(PushClient::readConfiguration(noKey));
    // Naming APP_KEY is not enough: the root has to be a dictionary, and this one is an array.
    auto list = writeFile("list.plist", "<plist><array><string>APP_KEY</string></array></plist>");
    EXPECT_FALSE(PushClient::readConfiguration(list));
    auto production = writeFile("production.plist",
        "<plist><dict><key>APP_KEY</key><string>k</string><key>APS_FOR_PRODUCTION</key><true/></dict></plist>");
    // A missing channel reads as an empty string, while a missing key, as above, refuses the whole
    // file.
    EXPECT_EQ(PushClient::readConfiguration(production), (services::PushConfiguration { "k", "", true }));
}

TEST_F(PushClientTest, ConfirmsTagsAndAliasLaterAndKeepsWhatWasNotReplaced)
{
    std::vector<std::pair<std::set<std::string>, std::string>> confirmed;
    auto record = [&](int code, const std::set<std::string>& tags, const std::string& alias) {
        EXPECT_EQ(code, 0);
        confirmed.emplace_back(tags, alias);
    };
    push.setTags_alias({ "531", "groupid_3" }, "1024", record);
    // Gives no alias, so its confirmation still reports "1024"; the tags are replaced and not
    // merged, leaving just "532".
    push.setTags({ "532" }, record);
    EXPECT_TRUE(confirmed.empty()) << "confirmed on the run loop, never inside the call";

    process.runUntilIdle();
    ASSERT_EQ(confirmed.size(), 2u);
    EXPECT_EQ(confirmed[0], (std::pair { std::set<std::string> { "531", "groupid_3" }, std::string("1024") }));
    EXPECT_EQ(confirmed[1], (std::pair { std::set<std::string> { "532" }, std::string("1024") }));
    EXPECT_EQ(push.alias(), "1024");
}
