#include "support/recording_proxy.h"

namespace bvlc::test {

RecordingProxy::RecordingProxy()
    : m_server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n") {}

std::string RecordingProxy::url(const std::string& userInfo) const {
    return "http://" + (userInfo.empty() ? std::string() : userInfo + "@") +
           "127.0.0.1:" + std::to_string(m_server.port());
}

std::vector<std::string> RecordingProxy::requestLines() const {
    std::vector<std::string> lines;
    for (const std::string& request : m_server.requests())
        lines.push_back(request.substr(0, request.find("\r\n")));
    return lines;
}

} // namespace bvlc::test
