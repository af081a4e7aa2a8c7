/*
 * Swaps spdlog's default logger for one that writes to memory, and puts the earlier one back on
 * destruction; captures that overlap must therefore end in reverse order.
 */
#pragma once

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace bvlc::test {

// Makes the process-wide logger keep its entries as "level|text" for the object's life.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()) {
        sink_->set_pattern("%l|%v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines = sink_->last_formatted();
        for (std::string& line : lines) {
            // The formatter ends each entry with a line break, which has to go before tests can
            // compare whole entries.
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
        }
        return lines;
    }

private:
    std::shared_ptr<spdlog::logger> previous_;
    // Holds the latest 1000 entries; older ones are overwritten.
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_ =
        std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(1000);
};

} // namespace bvlc::test
