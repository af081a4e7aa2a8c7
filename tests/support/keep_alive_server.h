#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bvlc::test {

// An HTTP/1.1 server on 127.0.0.1 and an ephemeral port that keeps connections open between
// requests and serves several connections at once, each on a thread of its own. A script gives
// each request's answer, after a delay or never. It counts connections, the requests in flight at
// once, and connections the client ended, so tests can see reuse, overlap and cut-off transfers.
class KeepAliveServer {
public:
    struct Answer {
        std::string reply; // sent as is; give it a Content-Length so that the connection stays usable
        std::chrono::milliseconds delay{0};
        bool never = false; // hold the request unanswered until the client leaves or the server ends
        bool close = false; // close the connection after the reply (with no reply: instead of one)
    };
    using Script = std::function<Answer(const std::string& requestHead)>;

    // everyAddress: listens on every address of the host, not on loopback alone; only for a
    // network namespace of the test's own (see PrivateNetwork).
    explicit KeepAliveServer(Script script, bool everyAddress = false);
    int port() const { return m_port; }
    ~KeepAliveServer();
    KeepAliveServer(const KeepAliveServer&) = delete;
    KeepAliveServer& operator=(const KeepAliveServer&) = delete;

    std::string url(const std::string& path) const;
    std::vector<std::string> requests() const; // request heads in the order they arrived
    int connections() const { return m_connections.load(); }
    int maxInFlight() const { return m_maxInFlight.load(); }
    int closedByClient() const { return m_closedByClient.load(); }

private:
    void accept();
    void serve(int connection);
    bool answer(int connection, const std::string& head);

    Script m_script;
    int m_listener = -1;
    int m_port = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_inFlight{0};
    std::atomic<int> m_maxInFlight{0};
    std::atomic<int> m_closedByClient{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::vector<std::thread> m_workers;
    std::thread m_acceptor;
};

// A complete answer with an empty body, for the scripts.
std::string emptyAnswer(const std::string& statusLine, const std::string& extraHeaders = {});

} // namespace bvlc::test
