#include "support/log_capture.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace bvlc::test {

LogCapture::LogCapture()
    : m_stream(std::make_shared<std::ostringstream>()), m_previous(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(*m_stream);
    sink->set_pattern("%l|%v");
    auto logger = std::make_shared<spdlog::logger>("capture", sink);
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

LogCapture::~LogCapture() {
    spdlog::set_default_logger(m_previous);
}

std::vector<std::string> LogCapture::lines() const {
    std::vector<std::string> lines;
    std::istringstream input(m_stream->str());
    for (std::string line; std::getline(input, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace bvlc::test
