/*
 * Sets up the process-wide spdlog logger for a run and reports at the end whether logging failed.
 * setUpCliLog installs either a file logger or one that drops everything; spdlog passes write
 * errors to rememberFailure, and finishCliLog flushes and returns the first of them.
 */
#include "cli/cli_log.h"

#include "core/platform/error_text.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>

namespace bvlc::cli {

namespace {

std::mutex failureMutex;
std::optional<std::string> firstFailure;

void rememberFailure(const std::string& reason) {
    const std::lock_guard lock(failureMutex);
    if (!firstFailure)
        firstFailure = reason;
}

// The file sink would create missing folders; opening the file once first gives the plain reason
// why it cannot be written, and never creates a folder.
std::optional<std::string> whyCannotAppendTo(const std::string& file) {
    std::FILE* opened = std::fopen(file.c_str(), "ab");
    if (opened == nullptr) {
        return errorText(errno);
    }
    std::fclose(opened);
    return std::nullopt;
}

void dropEveryEntry() {
    // A logger built without sinks has nowhere to write to.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("bvlc-check"));
}

} // namespace

std::optional<std::string> setUpCliLog(const std::optional<std::string>& logFile) {
    if (!logFile) {
        dropEveryEntry();
        return std::nullopt;
    }
    if (std::optional<std::string> why = whyCannotAppendTo(*logFile)) {
        dropEveryEntry();
        return why;
    }
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(*logFile);
        auto logger = std::make_shared<spdlog::logger>("bvlc-check", std::move(sink));
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        // Entries below info may stay buffered until finishCliLog flushes them.
        logger->flush_on(spdlog::level::info);
        logger->set_error_handler(rememberFailure);
        spdlog::set_default_logger(std::move(logger));
        return std::nullopt;
    } catch (const spdlog::spdlog_ex& e) {
        dropEveryEntry();
        return e.what();
    }
}

std::optional<std::string> finishCliLog() {
    if (auto logger = spdlog::default_logger())
        logger->flush();
    // Locked only after the flush: a failing flush calls rememberFailure on this same thread,
    // which takes this mutex, and a std::mutex must not be locked twice by one thread.
    const std::lock_guard lock(failureMutex);
    return firstFailure;
}

} // namespace bvlc::cli
