#pragma once

#include "support/test_certificate.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace bvlc::test {

// A cpp-httplib server on 127.0.0.1 and an ephemeral port, plain or over TLS. Register handlers
// through server(), then start(); the destructor releases every hold(), stops the server and joins
// its thread.
class LoopbackServer {
public:
    LoopbackServer();
    explicit LoopbackServer(const TestCertificate& certificate);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return *m_server; }
    // Before start(): small answers go out without waiting for the client's acknowledgement.
    void sendAnswersAtOnce();
    void start();
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" (or https) followed by the path.
    std::string url(std::string_view path = "/") const;
    // The same with another host name, for tests that pin that name to 127.0.0.1.
    std::string urlWithHost(std::string_view host, std::string_view path = "/") const;
    // The curl --resolve entry that pins the name to this server.
    std::string resolveEntry(std::string_view host) const;
    // For handlers that answer late or never: waits `duration`, but returns at once when the
    // server goes, so that a test ends without waiting out an answer its client gave up on.
    void hold(std::chrono::milliseconds duration);

private:
    std::unique_ptr<httplib::Server> m_server;
    std::string m_scheme;
    int m_port = -1;
    socket_t m_listener = INVALID_SOCKET;
    std::mutex m_holdMutex;
    std::condition_variable m_holdReleased;
    bool m_releasing = false;
    std::thread m_thread;
};

} // namespace bvlc::test
