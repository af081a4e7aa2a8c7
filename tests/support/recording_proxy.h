#pragma once

#include "support/raw_server.h"

#include <string>
#include <vector>

namespace bvlc::test {

// A loopback HTTP proxy that forwards nothing: it records each request sent to it and answers it
// itself, 200 with an empty body, so a test sees which requests went through a proxy.
class RecordingProxy {
public:
    RecordingProxy();

    // http://127.0.0.1:port, with userInfo ("user:password") before the host when given.
    std::string url(const std::string& userInfo = {}) const;
    int port() const { return m_server.port(); }
    // The request line of each request that came through ("GET http://host/path HTTP/1.1").
    std::vector<std::string> requestLines() const;
    // The whole requests, header lines included.
    std::vector<std::string> requests() const { return m_server.requests(); }

private:
    RawServer m_server;
};

} // namespace bvlc::test
