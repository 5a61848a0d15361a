/*
 * The route depends on the running state, the switch and a proxy address read once at
 * construction. activeProxy() combines the three, and start, stop and the switch pass its result
 * on to the shared HTTP transport.
 */
#include "platform/services/AccelerationClient.h"

#include "platform/base/ProcessContext.h"
#include "platform/net/HttpTransport.h"

#include <utility>

namespace services {

AccelerationClient::AccelerationClient()
    : m_localProxy(base::ProcessContext::current().environment().accelerationProxy)
{
}

AccelerationClient& AccelerationClient::shared()
{
    return base::ProcessContext::current().service<AccelerationClient>();
}

void AccelerationClient::start()
{
    // Set first, because activeProxy() gives nothing unless the state is Running.
    m_state = State::Running;
    if (activeProxy())
        applyProxy();
}

void AccelerationClient::activate()
{
    if (m_state != State::Running)
        start();
}

void AccelerationClient::stop()
{
    // Asked before the state changes; afterwards activeProxy() is empty and could not tell whether
    // there is a route to undo.
    bool wasRouting = activeProxy().has_value();
    m_state = State::Stopped;
    if (wasRouting)
        net::HttpTransport::shared().setProxy(std::nullopt);
}

void AccelerationClient::setProxyEnabled(bool enabled)
{
    bool wasRouting = activeProxy().has_value();
    m_proxyEnabled = enabled;
    // When the switch goes off, activeProxy() is already empty, so wasRouting is what lets the
    // proxy be cleared.
    if (m_state == State::Running && (wasRouting || activeProxy()))
        applyProxy();
}

std::optional<std::string> AccelerationClient::activeProxy() const
{
    if (m_state != State::Running || !m_proxyEnabled)
        return std::nullopt;
    return m_localProxy;
}

void AccelerationClient::applyProxy()
{
    // Only a client that routes (or just stopped routing) touches the transport, so that a
    // program without a local proxy never has its transport changed.
    net::HttpTransport::shared().setProxy(activeProxy());
}

}
