#pragma once

#include "support/loopback_server.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace bvlc::test {

// Serves `bytes` at `path` on a loopback server and counts the requests for it.
inline void serveFile(LoopbackServer& server, const std::string& path, const std::vector<std::uint8_t>& bytes,
                      std::atomic<int>& requests) {
    server.server().Get(path, [body = std::string(bytes.begin(), bytes.end()),
                               &requests](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content(body, "application/octet-stream");
    });
}

} // namespace bvlc::test
