/*
 * Builds request addresses on the server held in the process context, which is read again for each
 * address, so a change applies to the next one built.
 */
#include "Model/Request/ApiConfig.h"

#include "platform/base/ProcessContext.h"

std::string ApiConfig::server()
{
    std::string server = base::ProcessContext::current().server();
    return server.empty() ? std::string(defaultServer) : server;
}

void ApiConfig::setServer(std::string_view server)
{
    // Every trailing slash goes, as apiPath and rootUrl bring their own: "host//" becomes "host",
    // and "/" becomes empty, which server() replaces with defaultServer.
    while (!server.empty() && server.back() == '/')
        server.remove_suffix(1);
    base::ProcessContext::current().setServer(std::string(server));
}

std::string ApiConfig::apiUrl(std::string_view scriptAndQuery)
{
    return server() + std::string(apiPath) + std::string(scriptAndQuery);
}

net::UrlQuery ApiConfig::operation(std::string_view script, std::string_view operation)
{
    net::UrlQuery query(apiUrl(script));
    query.add("m", operation);
    return query;
}

std::string ApiConfig::rootUrl(std::string_view script)
{
    return server() + "/" + std::string(script);
}
