#include "support/raw_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace bvlc::test {

namespace {

constexpr int PollStepMs = 50;

// Waits for data, giving up when the server stops; false on stop, error or the peer's end.
bool waitReadable(int fd, const std::atomic<bool>& stopping) {
    while (!stopping) {
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, PollStepMs);
        if (ready < 0) {
            return false;
        }
        if (ready > 0) {
            return true;
        }
    }
    return false;
}

std::size_t expectedBodyLength(const std::string& head) {
    for (const char* name : {"Content-Length:", "content-length:"}) {
        const auto at = head.find(name);
        if (at != std::string::npos) {
            return std::strtoul(head.c_str() + at + std::string(name).size(), nullptr, 10);
        }
    }
    return 0;
}

bool requestComplete(const std::string& received) {
    const auto headEnd = received.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        return false;
    }
    return received.size() >= headEnd + 4 + expectedBodyLength(received.substr(0, headEnd));
}

} // namespace

RawServer::RawServer(Script script) : m_script(std::move(script)) {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listener, 16) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0) {
            close(m_listener);
        }
        throw std::runtime_error("raw server: cannot listen");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

RawServer::RawServer(std::string reply, bool holdOpen)
    : RawServer([reply = std::move(reply), holdOpen](const std::string&) {
          return Behaviour{reply, holdOpen};
      }) {}

RawServer::~RawServer() {
    m_stopping = true;
    m_thread.join();
    close(m_listener);
}

std::string RawServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> RawServer::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void RawServer::serve() {
    while (waitReadable(m_listener, m_stopping)) {
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection >= 0) {
            handle(connection);
            close(connection);
        }
    }
}

void RawServer::handle(int connection) {
    std::string received;
    char buffer[4096];
    while (!requestComplete(received) && waitReadable(connection, m_stopping)) {
        const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
        if (count <= 0) {
            return;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
    {
        const std::lock_guard lock(m_mutex);
        m_requests.push_back(received);
    }
    const Behaviour behaviour = m_script(received);
    std::size_t sent = 0;
    while (sent < behaviour.reply.size()) {
        const ssize_t count =
            send(connection, behaviour.reply.data() + sent, behaviour.reply.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(count);
    }
    while (behaviour.holdOpen && waitReadable(connection, m_stopping)) {
        if (recv(connection, buffer, sizeof(buffer), 0) <= 0) {
            return;
        }
    }
}

} // namespace bvlc::test
