#pragma once

#include "support/loopback_server.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace bvlc::test {

// A loopback server for links "/a", "/b" …: each answers the status the test set for its name
// (200 unless told otherwise), and every name asked for is noted.
class NamedLinksServer {
public:
    NamedLinksServer() {
        m_server.server().Get(R"(/(\w))",
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  const std::lock_guard lock(m_mutex);
                                  const std::string name = request.matches[1];
                                  m_requested.insert(name);
                                  const auto found = m_statuses.find(name);
                                  response.status = found == m_statuses.end() ? 200 : found->second;
                              });
        m_server.start();
    }
    std::string url(const std::string& name) const { return m_server.url("/" + name); }
    void setStatus(const std::string& name, int status) {
        const std::lock_guard lock(m_mutex);
        m_statuses[name] = status;
    }
    std::set<std::string> takeRequested() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_requested, {});
    }

private:
    std::mutex m_mutex;
    std::set<std::string> m_requested;
    std::map<std::string, int> m_statuses;
    // Last, so that it stops (and its handlers end) before what they use goes.
    LoopbackServer m_server;
};

} // namespace bvlc::test
