#include "core/log/logging_setup.h"

#include "core/platform/app_version.h"
#include "core/platform/environment.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace bvlc {

namespace {

constexpr const char* LinePattern = "%Y-%m-%d %H:%M:%S.%e [%l] %v";
constexpr std::size_t HeldEntries = 200;

// The buffer installed by holdLogEntriesUntilSetUp, until setUpLogging empties it.
std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt>& heldEntriesSink() {
    static std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
    return sink;
}

std::string versionText() {
    const auto version = getExeFileVersion();
    return std::to_string(version.major()) + "." + std::to_string(version.minor()) + "." +
           std::to_string(version.release()) + "." + std::to_string(version.build());
}

std::string hostName() {
    std::array<char, 256> name{};
    return gethostname(name.data(), name.size() - 1) == 0 ? name.data() : "unknown";
}

std::string userName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return found->pw_name;
    }
    const std::string_view user = environmentValue("USER");
    return user.empty() ? std::to_string(getuid()) : std::string(user);
}

std::string sessionEnvironment() {
    std::string text;
    for (const char* name : {"XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "LANG"}) {
        text += (text.empty() ? "" : "; ") + std::string(name) + "=" + std::string(environmentValue(name));
    }
    return text;
}

std::string localTimeText(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 64> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S %z", &local);
    return text.data();
}

std::string headerBlock(const LogFileOptions& options) {
    utsname system{};
    const bool known = uname(&system) == 0;
    const std::string rule(72, '=');
    return rule + "\n" + //
           "Application: " + options.applicationName + " " + versionText() + " (" + options.exeName + ")\n" +
           "Host: " + hostName() + "\n" +                  //
           "User: " + userName() + "\n" +                  //
           "Environment: " + sessionEnvironment() + "\n" + //
           "Platform: " + (known ? std::string(system.sysname) + " " + system.machine : "unknown") + "\n" +
           "OS version: " + (known ? std::string(system.release) + " " + system.version : "unknown") + "\n" +
           "Log opened: " + localTimeText(options.clock()) + "\n" + rule + "\n";
}

std::shared_ptr<spdlog::logger> loggerWithoutSinks() {
    return std::make_shared<spdlog::logger>("bvlc");
}

void installDefaultLogger(std::shared_ptr<spdlog::logger> logger) {
    logger->set_level(spdlog::level::info); // debug and trace are never written
    logger->flush_on(spdlog::level::trace);
    spdlog::set_default_logger(std::move(logger));
}

// The rotating file with its header; null when it cannot be opened.
std::shared_ptr<spdlog::sinks::sink> openLogFile(const LogFileOptions& options) {
    if (options.folder.empty()) {
        return nullptr;
    }
    spdlog::file_event_handlers events;
    // Built at each opening, so that a file started by rotation tells its own opening time.
    events.after_open = [options](const spdlog::filename_t&, std::FILE* file) {
        std::fputs(headerBlock(options).c_str(), file);
        std::fflush(file);
    };
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            logFilePath(options.folder, options.exeName).string(), options.maxFileSize,
            options.maxRotatedFiles, false, events);
        sink->set_pattern(LinePattern);
        return sink;
    } catch (const spdlog::spdlog_ex&) {
        return nullptr;
    }
}

// Hands the held entries to `sink` and stops holding.
void releaseHeldEntries(spdlog::sinks::sink* sink) {
    auto held = std::move(heldEntriesSink());
    if (held && sink != nullptr) {
        for (const auto& entry : held->last_raw()) {
            sink->log(entry);
        }
        sink->flush();
    }
}

} // namespace

std::filesystem::path logFilePath(const std::filesystem::path& folder, std::string_view exeName) {
    std::filesystem::path name{std::string(exeName)};
    name.replace_extension(".log");
    return folder / name.filename();
}

LogFileState setUpLogging(const std::filesystem::path& appDataPath, std::string_view exeName) {
    LogFileOptions options;
    options.folder = appDataPath;
    options.exeName = std::string(exeName);
    return setUpLogging(options);
}

LogFileState setUpLogging(const LogFileOptions& options) {
    const bool switchedOff = options.noLogFile;
    const auto sink = switchedOff ? nullptr : openLogFile(options);
    releaseHeldEntries(sink.get());
    installDefaultLogger(sink ? std::make_shared<spdlog::logger>("bvlc", sink) : loggerWithoutSinks());
    if (switchedOff) {
        return LogFileState::SwitchedOff;
    }
    return sink ? LogFileState::Writing : LogFileState::Unavailable;
}

void holdLogEntriesUntilSetUp() {
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(HeldEntries);
    heldEntriesSink() = sink;
    installDefaultLogger(std::make_shared<spdlog::logger>("bvlc", std::move(sink)));
}

void stopLogging() {
    heldEntriesSink().reset();
    installDefaultLogger(loggerWithoutSinks());
}

} // namespace bvlc
