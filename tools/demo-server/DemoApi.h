#pragma once

#include "demo-server/DemoApiContext.h"
#include "demo-server/DemoContent.h"
#include "demo-server/DemoReply.h"
#include "demo-server/DemoRequest.h"
#include "demo-server/DemoRoute.h"
#include "demo-server/DemoStore.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace demo {

// The operations of the newspaper's API, answered from the sample content and the posts of this
// run, in the reply formats the client's parsers read. Each group of operations has a file of
// handlers and its rows of the route table (DemoRoute.h):
//   news.php   check, class, list, detail, comment (page; act=add), comment_remark, remark,
//              vote (act=save), push                                       DemoNewsApi.cpp
//   news.php   zview, the special topic                                    DemoSpecialApi.cpp
//   user.php   login, gencode, regmobile (act=chkcode), profile (act=editnickname, editgender,
//              editinfos), avatar (act=check), getpass (act=gencode, chkcode, editpass),
//              integral (act=share), area                                  DemoAccountApi.cpp
//   paper.php  index, detail                                               DemoPaperApi.cpp
//   ask.php    index, mine, question                                       DemoCommunityApi.cpp
//   service.php weather; upload.php, whatever its "m" (type=image, avatar, enroll); ads.php log;
//              active.php join (act=check)                                 DemoServicesApi.cpp
// What those files share (rows, votes, comments, the article, dates, the answer) is in
// DemoApiContext. An unknown operation gets 404. Not thread-safe: the server calls it one request
// at a time.
class DemoApi {
public:
    // `now` gives the server's time in seconds since 1970; content dates are counted back from it.
    DemoApi(const DemoContent& content, DemoStore& store, std::function<int64_t()> now);

    // The answer of the request's route, or 404.
    DemoReply handle(const DemoRequest& request);

    // The account whose "userid" and "auth" the request carries, or nullptr.
    const DemoStore::Account* user(const DemoRequest& request) const;

    // Every route of the API, the groups' rows joined.
    static const std::vector<DemoRoute>& routes();
    // The most specific route for the request's script, "m" and "act", or nullptr.
    static const DemoRoute* route(const DemoRequest& request);

    // The text-message code the demo server sends to every phone.
    static constexpr const char* kSmsCode = "123456";
    static constexpr int kPageSize = DemoApiContext::kPageSize;

private:
    DemoApiContext m_context;
};

}
