#pragma once

#include <optional>
#include <string>

namespace services {

// The network-acceleration client: a local proxy that the app's traffic may be routed through.
//
// No acceleration service runs here, so the client has no proxy of its own: routing is switched
// on the shared HTTP transport only when the process context's environment names a local proxy,
// and otherwise the traffic stays direct while the client still keeps the switch. Tests derive a
// recording client and install it in the process context. Main thread only.
class AccelerationClient {
public:
    enum class State { Idle, Running, Stopped };

    AccelerationClient();
    virtual ~AccelerationClient() = default;

    // The process context's client.
    static AccelerationClient& shared();

    virtual void start();
    // Wakes the client on the app's return to the foreground; it starts it when it is not running.
    virtual void activate();
    // Stops the client; the traffic goes direct again.
    virtual void stop();
    State state() const { return m_state; }

    // Whether the app's traffic should go through the local proxy (the server's switch). Takes
    // effect while the client runs.
    void setProxyEnabled(bool enabled);
    bool isProxyEnabled() const { return m_proxyEnabled; }
    // The proxy in use now ("http://host:port"), or nothing for direct traffic.
    std::optional<std::string> activeProxy() const;

private:
    void applyProxy();

    State m_state = State::Idle;
    bool m_proxyEnabled = false;
    std::optional<std::string> m_localProxy; // where the local proxy listens; none runs here by default
};

}
