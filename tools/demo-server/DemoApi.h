#pragma once

#include "demo-server/DemoApiContext.h"
#include "demo-server/DemoContent.h"
#include "demo-server/DemoReply.h"
#include "demo-server/DemoRequest.h"
#include "demo-server/DemoStore.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace demo {

// The operations of the newspaper's API, answered from the sample content and the posts of this
// run, in the reply formats the client's parsers read:
//   news.php   check, class, list, detail, comment (page; act=add), comment_remark, remark,
//              vote (act=save), zview, push
//   user.php   login, gencode, regmobile (act=chkcode), profile (act=editnickname, editgender,
//              editinfos), avatar (act=check), getpass (act=gencode, chkcode, editpass),
//              integral (act=share), area
//   paper.php  index, detail
//   ask.php    index, mine, question
//   service.php weather; upload.php (type=image, avatar, enroll); ads.php log; active.php join
// An unknown operation gets 404. Not thread-safe: the server calls it one request at a time.
class DemoApi {
public:
    // `now` gives the server's time in seconds since 1970; content dates are counted back from it.
    DemoApi(const DemoContent& content, DemoStore& store, std::function<int64_t()> now);

    DemoReply handle(const DemoRequest& request);

    // The account whose "userid" and "auth" the request carries, or nullptr.
    const DemoStore::Account* user(const DemoRequest& request) const;

    // The text-message code the demo server sends to every phone.
    static constexpr const char* kSmsCode = "123456";
    static constexpr int kPageSize = DemoApiContext::kPageSize;

private:
    // news.php
    DemoReply check(const DemoRequest& request);
    DemoReply channels(const DemoRequest& request);
    DemoReply listPage(const DemoRequest& request);
    // The name of the area a list request names ("city" code and "county" name) when the list
    // answers by area ("home_area" and "area_rows", the local channel) and that area is not the
    // list's own: the county, or the city when no county is chosen. Such an area's rows start
    // with the list's "area_rows", which name it in place of "{area}".
    std::optional<std::string> foreignArea(const nlohmann::json* list, const DemoRequest& request) const;
    DemoReply commentPage(const DemoRequest& request);
    DemoReply postComment(const DemoRequest& request);
    DemoReply likeComment(const DemoRequest& request);
    DemoReply remark(const DemoRequest& request);
    DemoReply vote(const DemoRequest& request);
    DemoReply topic(const DemoRequest& request);
    DemoReply inbox(const DemoRequest& request);
    // user.php
    DemoReply login(const DemoRequest& request);
    DemoReply sendCode(const DemoRequest& request, bool forNewAccount);
    DemoReply registration(const DemoRequest& request);
    DemoReply profile(const DemoRequest& request);
    DemoReply avatarAddress(const DemoRequest& request);
    DemoReply recoverPassword(const DemoRequest& request);
    DemoReply areas(const DemoRequest& request);
    // paper.php, ask.php, service.php, upload.php, active.php
    DemoReply paperIndex(const DemoRequest& request);
    DemoReply questions(const DemoRequest& request, bool mine);
    DemoReply askQuestion(const DemoRequest& request);
    DemoReply weather(const DemoRequest& request);
    DemoReply upload(const DemoRequest& request);
    DemoReply enrolment(const DemoRequest& request);

    nlohmann::json topicRow(const nlohmann::json& entry) const;
    nlohmann::json loginVariable(const DemoStore::Account& account) const;

    DemoApiContext m_context;
};

}
