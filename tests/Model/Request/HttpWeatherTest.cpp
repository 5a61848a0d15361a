/*
 * Turns weather reply texts into a weather record and an outcome for the delegate, without any
 * transport: a body goes straight into handleResult. The tests then read the recorded outcomes,
 * the result code, the error text and the weather held by the request. The second test feeds
 * several bodies to one request, because what survives a failure is part of the check.
 */
#include "Model/Request/HttpWeather.h"

#include "Model/Entity/Weather.h"
#include "support/RecordingDelegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::RecordingDelegate;

}

TEST(HttpWeather, ReadsTheTopLevelFieldsOfAReplyThatNamesACity)
{
    auto request = std::make_shared<HttpWeather>();
    auto delegate = std::make_shared<RecordingDelegate>();
    request->delegate = delegate;

    request->handleResult(R"({"city": "青岛", "temp": 12, "desc": "多云", "icon": "http://img.test/w/cloudy.png"})");
    EXPECT_EQ(delegate->outcomes(), std::vector<bool> { true });
    ASSERT_TRUE(request->weather);
    EXPECT_EQ(request->weather->city, "青岛");
    EXPECT_EQ(request->weather->temp, "12"); // a number as its text
    EXPECT_EQ(request->weather->desc, "多云");
    EXPECT_EQ(request->weather->icon, "http://img.test/w/cloudy.png");
}

TEST(HttpWeather, FailsANullCityOrAnUnreadableReplyAndKeepsTheLastWeather)
{
    auto request = std::make_shared<HttpWeather>();
    auto delegate = std::make_shared<RecordingDelegate>();
    request->delegate = delegate;
    request->handleResult(R"({"city": "济南"})");
    ASSERT_TRUE(request->weather);

    // These fail for different reasons: a null city, text that is not JSON, no text at all, and
    // JSON whose top level is an array.
    for (const char* body : { R"({"city": null, "temp": "9"})", "<html></html>", "", R"(["青岛"])" }) {
        request->handleResult(body);
        EXPECT_EQ(request->resultCode, -1) << body;
        EXPECT_EQ(request->errorMsg, "数据请求失败") << body;
    }
    EXPECT_EQ(delegate->outcomes(), (std::vector<bool> { true, false, false, false, false }));
    EXPECT_EQ(request->weather->city, "济南");
    // The kept record came from a reply with a city alone, so temp is empty; the "9" of the failed
    // null-city reply must not have reached it.
    EXPECT_EQ(request->weather->temp, "");

    // An absent city is not a null one: the reply is read with an empty city.
    request->handleResult(R"({"temp": "9", "desc": "晴"})");
    EXPECT_EQ(request->resultCode, 0);
    EXPECT_EQ(request->weather->city, "");
    EXPECT_EQ(request->weather->temp, "9");
    EXPECT_EQ(request->weather->desc, "晴");
}
