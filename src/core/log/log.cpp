#include "core/log/log.h"

#include <spdlog/spdlog.h>

namespace bvlc {

// spdlog::info() and its kin use a raw pointer to the default logger, which set-up replaces while
// worker threads may be logging; holding our own reference keeps the logger alive for the entry.
void logInfo(std::string_view text) {
    spdlog::default_logger()->info("{}", text);
}
void logWarning(std::string_view text) {
    spdlog::default_logger()->warn("{}", text);
}
void logError(std::string_view text) {
    spdlog::default_logger()->error("{}", text);
}

} // namespace bvlc
