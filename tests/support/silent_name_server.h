#pragma once

#include <string>

namespace bvlc::test {

// Moves the calling process into network and mount namespaces of its own, in which loopback is
// up, /etc/resolv.conf names 127.0.0.1 as the only name server, and that name server takes every
// query and never answers: a look-up of any name not in /etc/hosts stalls until the resolver's
// own time-out, and nothing leaves the machine. Call it in a forked child (ChildProcess); it needs
// root. An empty text on success, else why it could not be set up.
class SilentNameServer {
public:
    SilentNameServer();
    ~SilentNameServer();
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    const std::string& failure() const { return failure_; }

private:
    std::string setUp();

    int udp_ = -1;
    int tcp_ = -1;
    std::string failure_;
};

} // namespace bvlc::test
