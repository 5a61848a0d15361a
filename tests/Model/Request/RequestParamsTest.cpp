#include "Model/Request/RequestParams.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/UserDefaults.h"
#include "support/LocalTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

using testsupport::kMorning;

// A process on a fresh home, with a manual clock at kMorning in Shanghai.
class RequestParamsTest : public testsupport::ShanghaiMorningTest {
protected:
    void logIn(int uid, const std::string& auth)
    {
        auto user = std::make_shared<LoginUnit>();
        user->uid = uid;
        user->auth = auth;
        ASSERT_TRUE(LoginHttp::resetActiveUser({ user }));
    }
};

// A clock whose wall time moves one second every time it is read, to show how many readings a
// computation takes.
class TickingClock final : public base::Clock {
public:
    explicit TickingClock(double wallTime)
        : m_wall(wallTime)
    {
    }
    double now() const override { return 0; }
    double wallTime() const override { return m_wall++; }

private:
    mutable double m_wall;
};

}

TEST_F(RequestParamsTest, SendsZeroUserAndTheSignedTimeWhenNobodyIsLoggedIn)
{
    EXPECT_EQ(RequestParams::moreInfo(),
        (SystemUtils::Params {
            { "v", "6" },
            { "city", "0" },
            { "county", "" },
            { "userid", "0" },
            { "auth", "0" },
            // MD5 of "ferva2016-03-05 08"
            { "session", "f1beec2f3de50f9eda599cbac5fe2a9a" },
            // MD5 of "user_id=0&time=2016-03-05 08:07:09" followed by the signing constant's MD5
            { "token", "eb1360835fddcd5c7d2a7d9cf5106383" },
            { "time", "20160305080709" },
        }));
}

TEST_F(RequestParamsTest, SendsTheLoggedInUserAndZeroForAnEmptyAuth)
{
    logIn(42, "a1b2c3");
    auto params = RequestParams::moreInfo();
    EXPECT_EQ(params["userid"], "42");
    EXPECT_EQ(params["auth"], "a1b2c3");
    // MD5 of "user_id=42&time=2016-03-05 08:07:09" followed by the signing constant's MD5
    EXPECT_EQ(params["token"], "b2e230cdbe9ecc8066fd5163b844ad8d");

    logIn(42, "");
    params = RequestParams::moreInfo();
    EXPECT_EQ(params["userid"], "42");
    EXPECT_EQ(params["auth"], "0");
}

TEST_F(RequestParamsTest, SendsTheSelectedCitysAreaCodeOrZero)
{
    auto& defaults = base::UserDefaults::standard();
    struct Case {
        std::optional<std::string> stored;
        const char* city;
    } cases[] = {
        { "青岛", "532" },
        { "菏泽", "530" },
        { "青岛市", "0" }, // stored names never carry "市"
        { "北京", "0" },
        { "", "0" },
        { std::nullopt, "0" },
    };
    for (const auto& c : cases) {
        if (c.stored)
            defaults.set("KCURRENTSELECTEDCITY", *c.stored);
        else
            defaults.remove("KCURRENTSELECTEDCITY");
        EXPECT_EQ(RequestParams::moreInfo()["city"], c.city) << c.stored.value_or("(none)");
    }
}

TEST_F(RequestParamsTest, SendsTheStoredCountyAndAnEmptyOneWhenThereIsNone)
{
    auto params = RequestParams::moreInfo();
    ASSERT_TRUE(params.contains("county"));
    EXPECT_EQ(params["county"], "");

    base::UserDefaults::standard().set("CurrentSubLocation", "历下区");
    EXPECT_EQ(RequestParams::moreInfo()["county"], "历下区");
}

TEST_F(RequestParamsTest, SignsSessionTokenAndTimeWithOneReadingOfTheClockAtTheTurnOfAnHour)
{
    // Each read of the wall clock moves it one second: from 08:59:59 to 09:00:00.
    SystemUtils::Params params;
    {
        base::ProcessContext::Options options;
        options.home = process.home();
        options.clock = std::make_shared<TickingClock>(kMorning + 3170.0);
        base::ProcessContext ticking(std::move(options));
        params = RequestParams::moreInfo();
    }

    EXPECT_EQ(params["time"], "20160305085959");
    EXPECT_EQ(params["session"], "f1beec2f3de50f9eda599cbac5fe2a9a"); // the hour 08
    // MD5 of "user_id=0&time=2016-03-05 08:59:59" followed by the signing constant's MD5
    EXPECT_EQ(params["token"], "14ab0bf1867d261e2f8020cba8ad1c15");
}
