#include "support/socks5_recording_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace bvlc::test {

namespace {

constexpr int PollStepMs = 50;

// Reads exactly count bytes onto text; false when the peer ends, fails or the proxy stops.
bool readSome(int fd, std::size_t count, std::string& text, const std::atomic<bool>& stopping) {
    const std::size_t goal = text.size() + count;
    char buffer[4096];
    while (text.size() < goal && !stopping) {
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, PollStepMs);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        const ssize_t got = recv(fd, buffer, std::min(sizeof(buffer), goal - text.size()), 0);
        if (got <= 0)
            return false;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text.size() == goal;
}

bool sendAll(int fd, const std::string& bytes) {
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::size_t byteAt(const std::string& text, std::size_t at) {
    return static_cast<unsigned char>(text[at]);
}

} // namespace

Socks5RecordingProxy::Socks5RecordingProxy() {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listener, 16) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0)
            close(m_listener);
        throw std::runtime_error("socks5 proxy: cannot listen");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

Socks5RecordingProxy::~Socks5RecordingProxy() {
    m_stopping = true;
    m_thread.join();
    close(m_listener);
}

std::vector<std::string> Socks5RecordingProxy::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> Socks5RecordingProxy::credentials() const {
    const std::lock_guard lock(m_mutex);
    return m_credentials;
}

// RFC 1929: version 1, the user and the password each after its length; any pair is taken.
bool Socks5RecordingProxy::authenticate(int connection) {
    std::string version;
    std::string size;
    std::string user;
    std::string password;
    if (!readSome(connection, 1, version, m_stopping) || version[0] != 1 ||
        !readSome(connection, 1, size, m_stopping) ||
        !readSome(connection, byteAt(size, 0), user, m_stopping) ||
        !readSome(connection, 1, size, m_stopping) ||
        !readSome(connection, byteAt(size, 1), password, m_stopping))
        return false;
    {
        const std::lock_guard lock(m_mutex);
        m_credentials.push_back(user + ":" + password);
    }
    return sendAll(connection, {1, 0});
}

void Socks5RecordingProxy::serve() {
    while (!m_stopping) {
        pollfd entry{m_listener, POLLIN, 0};
        if (poll(&entry, 1, PollStepMs) <= 0)
            continue;
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection >= 0) {
            handle(connection);
            close(connection);
        }
    }
}

void Socks5RecordingProxy::handle(int connection) {
    // Greeting: version 5, the methods offered; user and password (2) when offered, else none (0).
    std::string greeting;
    if (!readSome(connection, 2, greeting, m_stopping) || greeting[0] != 5 ||
        !readSome(connection, byteAt(greeting, 1), greeting, m_stopping))
        return;
    const bool withPassword = greeting.find('\x02', 2) != std::string::npos;
    if (!sendAll(connection, {5, static_cast<char>(withPassword ? 2 : 0)}) ||
        (withPassword && !authenticate(connection)))
        return;
    // CONNECT: version, command, reserved, address type, address, port.
    std::string ask;
    if (!readSome(connection, 4, ask, m_stopping) || ask[1] != 1)
        return;
    std::string target;
    const std::size_t type = byteAt(ask, 3);
    if (type == 1) {
        std::string address;
        if (!readSome(connection, 4, address, m_stopping))
            return;
        for (std::size_t i = 0; i < 4; ++i)
            target += (i > 0 ? "." : "") + std::to_string(byteAt(address, i));
    } else if (type == 3) {
        std::string size;
        if (!readSome(connection, 1, size, m_stopping) ||
            !readSome(connection, byteAt(size, 0), target, m_stopping))
            return;
    } else {
        return;
    }
    std::string port;
    if (!readSome(connection, 2, port, m_stopping) ||
        !sendAll(connection, std::string("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10)))
        return;
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos && readSome(connection, 1, request, m_stopping)) {
    }
    {
        const std::lock_guard lock(m_mutex);
        m_requests.push_back(target + ":" + std::to_string(byteAt(port, 0) * 256 + byteAt(port, 1)) + " " +
                             request.substr(0, request.find("\r\n")));
    }
    sendAll(connection, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
}

} // namespace bvlc::test
