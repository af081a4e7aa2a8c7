#include "support/keep_alive_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace bvlc::test {

namespace {

constexpr int PollStepMs = 20;

enum class Readiness { Readable, Stopped, Failed };

Readiness waitReadable(int fd, const std::atomic<bool>& stopping) {
    while (!stopping) {
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, PollStepMs);
        if (ready < 0)
            return Readiness::Failed;
        if (ready > 0)
            return Readiness::Readable;
    }
    return Readiness::Stopped;
}

int listenOn(int& port, bool everyAddress) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(everyAddress ? INADDR_ANY : INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener, 64) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0)
            close(listener);
        throw std::runtime_error("keep-alive server: cannot listen");
    }
    port = ntohs(address.sin_port);
    return listener;
}

} // namespace

std::string emptyAnswer(const std::string& statusLine, const std::string& extraHeaders) {
    return "HTTP/1.1 " + statusLine + "\r\n" + extraHeaders + "Content-Length: 0\r\n\r\n";
}

KeepAliveServer::KeepAliveServer(Script script, bool everyAddress) : m_script(std::move(script)) {
    m_listener = listenOn(m_port, everyAddress);
    m_acceptor = std::thread([this] { accept(); });
}

KeepAliveServer::~KeepAliveServer() {
    m_stopping = true;
    m_acceptor.join();
    for (std::thread& worker : m_workers)
        worker.join();
    close(m_listener);
}

std::string KeepAliveServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> KeepAliveServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void KeepAliveServer::accept() {
    while (waitReadable(m_listener, m_stopping) == Readiness::Readable) {
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        ++m_connections;
        m_workers.emplace_back([this, connection] { serve(connection); });
    }
}

void KeepAliveServer::serve(int connection) {
    std::string received;
    char buffer[4096];
    for (;;) {
        const auto headEnd = received.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const std::string head = received.substr(0, headEnd + 4);
            received.erase(0, headEnd + 4);
            if (!answer(connection, head))
                break;
            continue;
        }
        const Readiness ready = waitReadable(connection, m_stopping);
        if (ready != Readiness::Readable)
            break;
        const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
        if (count <= 0) {
            ++m_closedByClient;
            break;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
    close(connection);
}

// False when the connection is over: the client left or the server stops.
bool KeepAliveServer::answer(int connection, const std::string& head) {
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(head);
    }
    const int now = ++m_inFlight;
    for (int most = m_maxInFlight.load(); now > most && !m_maxInFlight.compare_exchange_weak(most, now);) {
    }
    const Answer planned = m_script(head);
    const auto due = std::chrono::steady_clock::now() + planned.delay;
    bool open = true;
    while (open && (planned.never || std::chrono::steady_clock::now() < due)) {
        pollfd entry{connection, POLLIN, 0};
        if (m_stopping) {
            open = false;
        } else if (poll(&entry, 1, PollStepMs) > 0) {
            char probe = 0;
            if (recv(connection, &probe, 1, MSG_PEEK) <= 0) {
                ++m_closedByClient;
                open = false;
            }
        }
    }
    --m_inFlight;
    return open && send(connection, planned.reply.data(), planned.reply.size(), MSG_NOSIGNAL) >= 0 &&
           !planned.close;
}

} // namespace bvlc::test
