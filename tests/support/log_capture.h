#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace spdlog {
class logger;
}

namespace bvlc::test {

// Makes the process-wide logger write into memory for the object's life; the previous default
// logger comes back when it goes.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every entry so far, one "<level>|<text>" line each, e.g. "error|Something failed".
    std::vector<std::string> lines() const;
    std::string text() const { return m_stream->str(); }

private:
    std::shared_ptr<std::ostringstream> m_stream;
    std::shared_ptr<spdlog::logger> m_previous;
};

} // namespace bvlc::test
