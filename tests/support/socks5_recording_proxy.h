#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bvlc::test {

// A loopback SOCKS5 proxy (CONNECT only) that connects nowhere: it records the address each
// client asks for and the request line sent through, and answers the request itself, 200 with an
// empty body. A client that offers user and password (RFC 1929) is asked for them, and they are
// recorded; others go without authentication. One connection at a time.
class Socks5RecordingProxy {
public:
    Socks5RecordingProxy();
    ~Socks5RecordingProxy();
    Socks5RecordingProxy(const Socks5RecordingProxy&) = delete;
    Socks5RecordingProxy& operator=(const Socks5RecordingProxy&) = delete;

    std::string url() const { return "socks5://127.0.0.1:" + std::to_string(m_port); }
    int port() const { return m_port; }
    // "user:password" of each client that authenticated.
    std::vector<std::string> credentials() const;
    // "address:port (request line)" per connection, as "127.0.0.1:8080 GET /x HTTP/1.1".
    std::vector<std::string> requests() const;

private:
    void serve();
    void handle(int connection);
    bool authenticate(int connection);

    int m_listener = -1;
    int m_port = -1;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_credentials;
    std::thread m_thread;
};

} // namespace bvlc::test
