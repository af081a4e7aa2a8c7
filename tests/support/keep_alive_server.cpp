#include "support/keep_alive_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace bvlc::test {

namespace {

constexpr int kPollStepMs = 20;

enum class Readiness { Readable, Stopped, Failed };

Readiness WaitReadable(int fd, const std::atomic<bool>& stopping) {
    while (!stopping) {
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, kPollStepMs);
        if (ready < 0)
            return Readiness::Failed;
        if (ready > 0)
            return Readiness::Readable;
    }
    return Readiness::Stopped;
}

int Listen(int& port, bool everyAddress) {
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

std::string EmptyAnswer(const std::string& statusLine, const std::string& extraHeaders) {
    return "HTTP/1.1 " + statusLine + "\r\n" + extraHeaders + "Content-Length: 0\r\n\r\n";
}

KeepAliveServer::KeepAliveServer(Script script, bool everyAddress) : script_(std::move(script)) {
    listener_ = Listen(port_, everyAddress);
    acceptor_ = std::thread([this] { accept(); });
}

KeepAliveServer::~KeepAliveServer() {
    stopping_ = true;
    acceptor_.join();
    for (std::thread& worker : workers_)
        worker.join();
    close(listener_);
}

std::string KeepAliveServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> KeepAliveServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void KeepAliveServer::accept() {
    while (WaitReadable(listener_, stopping_) == Readiness::Readable) {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            continue;
        ++connections_;
        workers_.emplace_back([this, connection] { serve(connection); });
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
        const Readiness ready = WaitReadable(connection, stopping_);
        if (ready != Readiness::Readable)
            break;
        const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
        if (count <= 0) {
            ++closedByClient_;
            break;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
    close(connection);
}

// False when the connection is over: the client left or the server stops.
bool KeepAliveServer::answer(int connection, const std::string& head) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(head);
    }
    const int now = ++inFlight_;
    for (int most = maxInFlight_.load(); now > most && !maxInFlight_.compare_exchange_weak(most, now);) {
    }
    const Answer planned = script_(head);
    const auto due = std::chrono::steady_clock::now() + planned.delay;
    bool open = true;
    while (open && (planned.never || std::chrono::steady_clock::now() < due)) {
        pollfd entry{connection, POLLIN, 0};
        if (stopping_) {
            open = false;
        } else if (poll(&entry, 1, kPollStepMs) > 0) {
            char probe = 0;
            if (recv(connection, &probe, 1, MSG_PEEK) <= 0) {
                ++closedByClient_;
                open = false;
            }
        }
    }
    --inFlight_;
    return open && send(connection, planned.reply.data(), planned.reply.size(), MSG_NOSIGNAL) >= 0;
}

} // namespace bvlc::test
