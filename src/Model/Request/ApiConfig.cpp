#include "Model/Request/ApiConfig.h"

namespace {

std::string& storedServer()
{
    static std::string server { ApiConfig::defaultServer };
    return server;
}

}

const std::string& ApiConfig::server()
{
    return storedServer();
}

void ApiConfig::setServer(std::string_view server)
{
    while (!server.empty() && server.back() == '/')
        server.remove_suffix(1);
    storedServer() = std::string(server);
}

std::string ApiConfig::apiUrl(std::string_view scriptAndQuery)
{
    return server() + std::string(apiPath) + std::string(scriptAndQuery);
}

std::string ApiConfig::rootUrl(std::string_view script)
{
    return server() + "/" + std::string(script);
}
