#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bvlc::test {

// A TCP server on 127.0.0.1 and an ephemeral port that answers every request with bytes of the
// test's choosing, for answers no real HTTP server gives (garbage, cut-off bodies, silence). It
// handles one connection at a time and records each request as received.
class RawServer {
public:
    struct Behaviour {
        std::string reply;     // sent as is once the request has arrived
        bool holdOpen = false; // after the reply, keep the connection open until the client leaves
    };
    using Script = std::function<Behaviour(const std::string& request)>;

    explicit RawServer(Script script);
    // Every request gets the same reply.
    explicit RawServer(std::string reply, bool holdOpen = false);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& path = "/") const;
    std::vector<std::string> requests() const;

private:
    void serve();
    void handle(int connection);

    Script m_script;
    int m_listener = -1;
    int m_port = -1;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

} // namespace bvlc::test
