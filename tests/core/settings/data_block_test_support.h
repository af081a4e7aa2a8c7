/*
 * Puts a logger writing to an in-memory stream in place of spdlog's default while an object lives,
 * then restores the earlier one, so a test can read its log output.
 */
#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

namespace bvlc::test {

// Sends the application log into a string for the object's life.
class CapturedLog {
public:
    CapturedLog() : previous_(spdlog::default_logger()) {
        // The sink keeps a reference to text_, so it must not be logged to after this object is
        // gone.
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(text_);
        auto logger = std::make_shared<spdlog::logger>("captured", sink);
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    ~CapturedLog() { spdlog::set_default_logger(previous_); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::string text() const { return text_.str(); }

private:
    std::shared_ptr<spdlog::logger> previous_;
    std::ostringstream text_;
};

} // namespace bvlc::test
