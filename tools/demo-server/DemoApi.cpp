/*
 * Finds the handler for a request in one table joined from the groups' routes and calls it with
 * the shared context. A request without a matching row gets a 404 reply in the same JSON form.
 */
#include "demo-server/DemoApi.h"

#include <utility>

namespace demo {

DemoApi::DemoApi(const DemoContent& content, DemoStore& store, std::function<int64_t()> now)
    : m_context(content, store, std::move(now))
{
}

const std::vector<DemoRoute>& DemoApi::routes()
{
    // Built once at the first call and const afterwards, so the row pointers that route returns
    // stay valid.
    static const std::vector<DemoRoute> all = [] {
        std::vector<DemoRoute> joined;
        for (auto group : { newsRoutes(), specialRoutes(), accountRoutes(), paperRoutes(), communityRoutes(), servicesRoutes() })
            joined.insert(joined.end(), group.begin(), group.end());
        return joined;
    }();
    return all;
}

const DemoRoute* DemoApi::route(const DemoRequest& request)
{
    // The operation with its act, then the operation for any act, then the script for any operation.
    const std::pair<std::string_view, std::string_view> keys[] = { { request.m, request.act }, { request.m, {} }, { {}, {} } };
    // The keys form the outer loop, so a more specific row wins wherever it stands in the table.
    // For "profile" with "editnickname" the first pass finds nothing and the second finds the row
    // with the empty act.
    for (const auto& [m, act] : keys) {
        for (const auto& entry : routes()) {
            if (entry.script == request.script && entry.m == m && entry.act == act)
                return &entry;
        }
    }
    return nullptr;
}

DemoReply DemoApi::handle(const DemoRequest& request)
{
    if (auto* found = route(request))
        return found->handler(m_context, request);
    return m_context.answer({ { "Message", { { "messageval", "unknown_operation" }, { "messagestr", "未知的请求" } } } }, request, 404);
}

const DemoStore::Account* DemoApi::user(const DemoRequest& request) const
{
    return m_context.user(request);
}

}
