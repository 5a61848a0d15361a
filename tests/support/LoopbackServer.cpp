#include "support/LoopbackServer.h"

#include <csignal>
#include <pthread.h>

namespace testsupport {

LoopbackServer::LoopbackServer()
{
    // Short keep-alive, so idle connections left by a client do not hold up the shutdown.
    m_server.set_keep_alive_timeout(1);
    // Headers and body go out in separate writes; without this each answer waits for a delayed ACK.
    m_server.set_tcp_nodelay(true);
    m_port = m_server.bind_to_any_port("127.0.0.1");
}

LoopbackServer::~LoopbackServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    if (m_port < 0)
        return;
    if (!m_thread.joinable())
        start(); // the bound socket is closed only by a server that listened
    m_server.stop();
    m_thread.join();
}

void LoopbackServer::start()
{
    if (m_port < 0 || m_thread.joinable())
        return;
    m_thread = std::thread([this] {
        // Answers written to a client that has gone must not raise SIGPIPE; the server's worker
        // threads start from this one and inherit the mask.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        m_server.listen_after_bind();
        m_listenEnded = true;
    });
    // stop() works only once the server runs; the socket already accepts connections meanwhile.
    while (!m_server.is_running() && !m_listenEnded)
        std::this_thread::yield();
}

std::string LoopbackServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackServer::holdUntilStopped()
{
    std::unique_lock lock(m_mutex);
    m_stopped.wait(lock, [this] { return m_stopping; });
}

}
