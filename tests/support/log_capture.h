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
    std::vector<std::string> Lines() const;
    std::string Text() const { return stream_->str(); }

private:
    std::shared_ptr<std::ostringstream> stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

} // namespace bvlc::test
