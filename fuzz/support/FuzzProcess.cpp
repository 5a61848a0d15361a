#include "support/FuzzProcess.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/net/HttpTransport.h"

#include <cstdlib>
#include <map>
#include <system_error>
#include <utility>

namespace fuzzsupport {

// Answers every request with the reply being fuzzed, on the main loop as a transport does.
class ReplyTransport final : public net::HttpTransport, public std::enable_shared_from_this<ReplyTransport> {
public:
    void setReply(std::string body) { m_reply = std::move(body); }

    net::TransferId start(net::HttpRequest, Completion completion) override
    {
        net::TransferId id = m_nextId++;
        m_pending.emplace(id, std::move(completion));
        base::RunLoop::main().post([weak = weak_from_this(), id] {
            auto self = weak.lock();
            if (!self)
                return; // of a process that ended
            auto found = self->m_pending.find(id);
            if (found == self->m_pending.end())
                return; // cancelled
            auto completion = std::move(found->second);
            self->m_pending.erase(found);
            completion(self->answer());
        });
        return id;
    }
    net::HttpResult sendAndWait(const net::HttpRequest&) override { return answer(); }
    void cancel(net::TransferId id) override { m_pending.erase(id); }
    void clearCookies() override { }
    void setProxy(std::optional<std::string>) override { }

private:
    net::HttpResult answer() const { return { 200, m_reply, {}, 0 }; }

    std::string m_reply;
    std::map<net::TransferId, Completion> m_pending;
    net::TransferId m_nextId = 1;
};

namespace {

// In memory where the system has such a folder: the parsers flush what they store to disk, which
// on a disk would slow every input down many times.
std::filesystem::path makeHome()
{
    std::error_code error;
    std::filesystem::path temp = "/dev/shm";
    if (!std::filesystem::is_directory(temp, error))
        temp = std::filesystem::temp_directory_path(error);
    if (error)
        temp = "/tmp";
    std::string pattern = (temp / "ferroval-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("FuzzProcess: mkdtemp");
        std::abort(); // nothing can be parsed without a home
    }
    return pattern;
}

FuzzProcess* process = nullptr;

void removeHome()
{
    std::error_code error;
    std::filesystem::remove_all(process->home(), error);
}

}

FuzzProcess::FuzzProcess()
    : m_home(makeHome())
{
}

FuzzProcess& FuzzProcess::restart()
{
    if (!process) {
        process = new FuzzProcess;
        std::atexit(removeHome);
    }
    process->start(true);
    return *process;
}

void FuzzProcess::relaunch()
{
    start(false);
}

void FuzzProcess::start(bool emptyHome)
{
    // The transport goes with the process: an answer still posted belongs to the one that ends.
    m_context.reset();
    if (emptyHome) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_home, error))
            std::filesystem::remove_all(entry.path(), error);
    }
    m_context.emplace(base::ProcessContext::Options {
        .home = m_home, .clock = std::make_shared<base::ManualClock>(kWallTime), .server = {} });
    m_transport = std::make_shared<ReplyTransport>();
    m_context->install<net::HttpTransport>(m_transport);
}

void FuzzProcess::setReply(std::string body)
{
    m_transport->setReply(std::move(body));
}

size_t FuzzProcess::runUntilIdle()
{
    return m_context->loop().runUntilIdle();
}

}
