/*
 * Answers weather, upload, advertisement log and enrolment requests. Each handler reads the
 * request's fields, builds a JSON reply and passes it through api.answer; servicesRoutes lists the
 * handlers in a table. Only uploads and enrolments reach the store, and only after their checks
 * pass.
 */
#include "demo-server/DemoApiContext.h"
#include "demo-server/DemoRoute.h"

#include "platform/base/Json.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using base::Json;
using nlohmann::json;

namespace demo {

namespace {

DemoReply weather(DemoApiContext& api, const DemoRequest& r)
{
    const auto& all = api.content().file("weather");
    // A city without an entry gets "default"; if that is missing too, the reply is an empty
    // object.
    auto* found = Json::object(all, r.field("city"));
    if (!found)
        found = Json::object(all, "default");
    return api.answer(found ? *found : json::object(), r);
}

DemoReply upload(DemoApiContext& api, const DemoRequest& r)
{
    const std::string type = r.field("type");
    // The question composer reads an integer status (0 is success); the avatar and the
    // enrolment read the word "success".
    const bool numeric = type == "image";
    if (type != "image" && type != "avatar" && type != "enroll")
        return api.answer(api.action("error", "upload_unknown", "不认识的上传"), r);
    if (r.fileContent.empty())
        return api.answer({ { "status", numeric ? json(1) : json("error") }, { "msg", "没有收到文件" } }, r);
    // Enrolment files need no login. For "image" the status tells the failures apart, 1 for no
    // file and 3 for no login; an avatar gets "error" for both, and only "msg" differs.
    if (type != "enroll" && !api.user(r))
        return api.answer({ { "status", numeric ? json(3) : json("error") }, { "msg", "请先登录" } }, r);
    int32_t aid = api.store().addUpload();
    return api.answer({ { "status", numeric ? json(0) : json("success") }, { "msg", "上传成功" }, { "aid", aid } }, r);
}

DemoReply adLog(DemoApiContext& api, const DemoRequest& r)
{
    return api.answer({ { "status", "success" } }, r);
}

DemoReply enrolment(DemoApiContext& api, const DemoRequest& r)
{
    // Answered before "id" is looked at, and stores nothing.
    if (r.act == "check")
        return api.answer({ { "status", "success" }, { "msg", "" }, { "uploadapi", "{base}/kavu/upload.php?type=enroll" } }, r);
    if (r.field("id").empty())
        return api.answer(api.action("error", "enroll_no_activity", "活动不存在"), r);
    static const std::vector<std::string> common {
        "sign", "v", "city", "county", "userid", "auth", "session", "token", "time", "m", "func", "id",
    };
    // What remains is the reader's own input: id=7, name=Li and token=x leave only name=Li, and
    // the id is stored beside the form.
    std::vector<std::pair<std::string, std::string>> form;
    for (const auto& [key, value] : r.fields) {
        if (std::find(common.begin(), common.end(), key) == common.end())
            form.emplace_back(key, value);
    }
    api.store().addEnrolment({ r.field("id"), std::move(form) });
    return api.answer(api.action("success", "enroll_succeed", "报名成功，感谢参与！"), r);
}

}

// service.php weather, upload.php (whatever its "m"), ads.php log and active.php join.
std::span<const DemoRoute> servicesRoutes()
{
    // Static, because the returned span only points at the array.
    static const DemoRoute routes[] = {
        { "service.php", "weather", "", weather },
        { "upload.php", "", "", upload },
        { "ads.php", "log", "", adLog },
        { "active.php", "join", "", enrolment },
    };
    return routes;
}

}
