#include "cli/cli_log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace bvlc::cli {

bool SetUpCliLog(const std::optional<std::string>& logFile, std::string& error) {
    if (!logFile) {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("bvlc-check")); // no sink: dropped
        return true;
    }
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(*logFile);
        auto logger = std::make_shared<spdlog::logger>("bvlc-check", std::move(sink));
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        logger->flush_on(spdlog::level::info);
        spdlog::set_default_logger(std::move(logger));
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        error = e.what();
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("bvlc-check"));
        return false;
    }
}

} // namespace bvlc::cli
