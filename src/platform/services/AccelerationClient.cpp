#include "platform/services/AccelerationClient.h"

#include "platform/net/HttpTransport.h"

#include <memory>
#include <utility>

namespace services {

namespace {

std::unique_ptr<AccelerationClient>& sharedClient()
{
    static std::unique_ptr<AccelerationClient> client;
    return client;
}

}

AccelerationClient& AccelerationClient::shared()
{
    auto& client = sharedClient();
    if (!client)
        client = std::make_unique<AccelerationClient>();
    return *client;
}

void AccelerationClient::resetForTesting()
{
    auto& client = sharedClient();
    if (client && client->activeProxy())
        net::HttpTransport::shared().setProxy(std::nullopt);
    client.reset();
}

void AccelerationClient::start()
{
    m_state = State::Running;
    if (activeProxy())
        applyProxy();
}

void AccelerationClient::activate()
{
    ++m_activations;
    if (m_state != State::Running)
        start();
}

void AccelerationClient::stop()
{
    bool wasRouting = activeProxy().has_value();
    m_state = State::Stopped;
    if (wasRouting)
        net::HttpTransport::shared().setProxy(std::nullopt);
}

void AccelerationClient::setProxyEnabled(bool enabled)
{
    bool wasRouting = activeProxy().has_value();
    m_proxyEnabled = enabled;
    if (m_state == State::Running && (wasRouting || activeProxy()))
        applyProxy();
}

std::optional<std::string> AccelerationClient::activeProxy() const
{
    if (m_state != State::Running || !m_proxyEnabled)
        return std::nullopt;
    return m_localProxy;
}

void AccelerationClient::setLocalProxyAddress(std::optional<std::string> address)
{
    bool wasRouting = activeProxy().has_value();
    m_localProxy = std::move(address);
    if (m_state == State::Running && (wasRouting || activeProxy()))
        applyProxy();
}

void AccelerationClient::applyProxy()
{
    // Only a client that routes (or just stopped routing) touches the transport, so that a
    // program without a local proxy never has its transport changed.
    net::HttpTransport::shared().setProxy(activeProxy());
}

}
