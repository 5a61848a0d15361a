#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// An HTTP server on 127.0.0.1 and a free port, serving on threads of its own. Add handlers
// through server() before start(); the destructor stops the server and joins its threads.
//
//     LoopbackServer server;
//     server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
//         res.set_content("hi", "text/plain");
//     });
//     server.start();
//     request.url = server.url("/hello");
class LoopbackServer {
public:
    LoopbackServer(); // binds the port at once, so port() and url() work before start()
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return m_server; }
    void start();

    int port() const { return m_port; } // -1 when no port could be bound
    std::string url(const std::string& path) const; // "http://127.0.0.1:<port>" + path

    // For a handler that must never answer: blocks the calling handler until the server stops,
    // so shutting down never waits on it.
    void holdUntilStopped();

private:
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded { false };
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
};

}
