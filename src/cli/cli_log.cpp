#include "cli/cli_log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace bvlc::cli {

namespace {

std::mutex failureMutex;
std::optional<std::string> firstFailure;

void RememberFailure(const std::string& reason) {
    const std::lock_guard lock(failureMutex);
    if (!firstFailure)
        firstFailure = reason;
}

// The file sink would create missing folders; opening the file once first gives the plain reason
// why it cannot be written, and never creates a folder.
bool CanAppendTo(const std::string& file, std::string& error) {
    std::FILE* opened = std::fopen(file.c_str(), "ab");
    if (opened == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    std::fclose(opened);
    return true;
}

void DropEveryEntry() {
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("bvlc-check"));
}

} // namespace

bool SetUpCliLog(const std::optional<std::string>& logFile, std::string& error) {
    if (!logFile) {
        DropEveryEntry();
        return true;
    }
    if (!CanAppendTo(*logFile, error)) {
        DropEveryEntry();
        return false;
    }
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(*logFile);
        auto logger = std::make_shared<spdlog::logger>("bvlc-check", std::move(sink));
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        logger->flush_on(spdlog::level::info);
        logger->set_error_handler(RememberFailure);
        spdlog::set_default_logger(std::move(logger));
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        error = e.what();
        DropEveryEntry();
        return false;
    }
}

std::optional<std::string> FinishCliLog() {
    if (auto logger = spdlog::default_logger())
        logger->flush();
    const std::lock_guard lock(failureMutex);
    return firstFailure;
}

} // namespace bvlc::cli
