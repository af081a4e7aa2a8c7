#include "support/loopback_server.h"

#include <sys/socket.h>

#include <chrono>
#include <stdexcept>

namespace bvlc::test {

LoopbackServer::LoopbackServer() : m_server(std::make_unique<httplib::Server>()), m_scheme("http") {}

LoopbackServer::LoopbackServer(const TestCertificate& certificate)
    : m_server(std::make_unique<httplib::SSLServer>(certificate.certificate(), certificate.key())),
      m_scheme("https") {}

LoopbackServer::~LoopbackServer() {
    {
        const std::lock_guard lock(m_holdMutex);
        m_releasing = true;
    }
    m_holdReleased.notify_all();
    m_server->stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void LoopbackServer::start() {
    // Bound tightly so that a test never waits long on a client that went quiet.
    m_server->set_read_timeout(5, 0);
    m_server->set_write_timeout(5, 0);
    m_server->set_socket_options([this](socket_t socket) {
        httplib::default_socket_options(socket);
        m_listener = socket;
    });
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        throw std::runtime_error("loopback server: cannot bind");
    }
    // httplib listens with a queue of 5: of eight connections opened at once, some were dropped
    // and made again by the client a second later. Listening again only lengthens the queue.
    if (m_listener != INVALID_SOCKET)
        ::listen(m_listener, SOMAXCONN);
    // The socket listens already; connections wait in its queue until the thread accepts them.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() only reaches a running server: wait until it runs, or a quick destructor would hang.
    for (int i = 0; i < 500 && !m_server->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// httplib writes an answer's head and body apart; with Nagle's rule on, the body waits for the
// client's delayed acknowledgement of the head, about 50 ms on every answer after a connection's
// first, which a timed run counts as the program's. Servers of large pages keep the default: with
// it off, the bench's page server that ignores Range wrote more before each cut, and took longer.
void LoopbackServer::sendAnswersAtOnce() {
    m_server->set_tcp_nodelay(true);
}

void LoopbackServer::hold(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_holdMutex);
    m_holdReleased.wait_for(lock, duration, [this] { return m_releasing; });
}

std::string LoopbackServer::url(std::string_view path) const {
    return urlWithHost("127.0.0.1", path);
}

std::string LoopbackServer::urlWithHost(std::string_view host, std::string_view path) const {
    return m_scheme + "://" + std::string(host) + ":" + std::to_string(m_port) + std::string(path);
}

std::string LoopbackServer::resolveEntry(std::string_view host) const {
    return std::string(host) + ":" + std::to_string(m_port) + ":127.0.0.1";
}

} // namespace bvlc::test
