#pragma once

#include <chrono>
#include <string>

namespace bvlc::test {

// Inside runInPrivateNetwork: /etc/resolv.conf names 127.0.0.1 as the only name server, and that
// name server takes every query and never answers, so a look-up of any name not in /etc/hosts
// stalls until the resolver's own time-out (2 × 5 s).
class SilentNameServer {
public:
    SilentNameServer();
    ~SilentNameServer();
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    // empty when it stands, else why it could not be set up.
    const std::string& failure() const { return m_failure; }

    // Takes the queries waiting unanswered; returns how many there were.
    int takeQueries();
    // Waits (bounded by `limit`) for a query over UDP, then takes it and any others waiting: a
    // look-up is under way. False when none came.
    bool waitForQuery(std::chrono::milliseconds limit);

private:
    std::string setUp();

    int m_udp = -1;
    int m_tcp = -1;
    std::string m_failure;
};

} // namespace bvlc::test
