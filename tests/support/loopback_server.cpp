#include "support/loopback_server.h"

#include <chrono>
#include <stdexcept>

namespace bvlc::test {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {}

LoopbackServer::LoopbackServer(const TestCertificate& certificate)
    : server_(std::make_unique<httplib::SSLServer>(certificate.certificate(), certificate.key())),
      scheme_("https") {}

LoopbackServer::~LoopbackServer() {
    {
        const std::lock_guard lock(holdMutex_);
        releasing_ = true;
    }
    holdReleased_.notify_all();
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void LoopbackServer::start() {
    // Bound tightly so that a test never waits long on a client that went quiet.
    server_->set_read_timeout(5, 0);
    server_->set_write_timeout(5, 0);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("loopback server: cannot bind");
    }
    // The socket listens already; connections wait in its queue until the thread accepts them.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a running server: wait until it runs, or a quick destructor would hang.
    for (int i = 0; i < 500 && !server_->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void LoopbackServer::hold(std::chrono::milliseconds duration) {
    std::unique_lock lock(holdMutex_);
    holdReleased_.wait_for(lock, duration, [this] { return releasing_; });
}

std::string LoopbackServer::url(std::string_view path) const {
    return urlWithHost("127.0.0.1", path);
}

std::string LoopbackServer::urlWithHost(std::string_view host, std::string_view path) const {
    return scheme_ + "://" + std::string(host) + ":" + std::to_string(port_) + std::string(path);
}

std::string LoopbackServer::resolveEntry(std::string_view host) const {
    return std::string(host) + ":" + std::to_string(port_) + ":127.0.0.1";
}

} // namespace bvlc::test
