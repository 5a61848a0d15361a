#pragma once

#include <string_view>

// The app's keys and ids with the platform clients. They identify this app to each service;
// none of them is a secret of a reader.
struct AppKeys {
    // 24 hexadecimal digits.
    static constexpr std::string_view analyticsKey = "5a3c9e1f7b2d4a6c8e0f1b3d";
    // 12 hexadecimal digits.
    static constexpr std::string_view shareKey = "3e8b1f6a9c2d";

    // Sina Weibo: application key (10 digits), secret (32 hexadecimal digits) and the redirect
    // address, the newspaper's mobile web site.
    static constexpr std::string_view sinaWeiboAppKey = "2846193057";
    static constexpr std::string_view sinaWeiboAppSecret = "9f4e2a7c1b6d3e8f0a5c7b9d2e4f6a1c";
    static constexpr std::string_view sinaWeiboRedirectUri = "http://m.nuvaloqt.example";

    // WeChat: application id ("wx" and 16 hexadecimal digits) and secret (32 hexadecimal digits).
    static constexpr std::string_view weChatAppId = "wx7c3e9a1f5b2d8e40";
    static constexpr std::string_view weChatAppSecret = "c2e9f4a7b1d6083e5f9a2c4b7d1e6f83";

    // QQ, also for Tencent Weibo and QZone: application id (10 digits) and key (16 letters and
    // digits); Tencent Weibo redirects to the newspaper's web site.
    static constexpr std::string_view qqAppId = "1104829367";
    static constexpr std::string_view qqAppKey = "Rk7fQ2mXw9Lp4ZtB";
    static constexpr std::string_view tencentWeiboRedirectUri = "http://www.nuvaloqt.example";

    static_assert(analyticsKey.size() == 24 && shareKey.size() == 12);
    static_assert(sinaWeiboAppKey.size() == 10 && sinaWeiboAppSecret.size() == 32);
    static_assert(weChatAppId.size() == 18 && weChatAppSecret.size() == 32);
    static_assert(qqAppId.size() == 10 && qqAppKey.size() == 16);
};
