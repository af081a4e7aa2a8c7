#include "core/log/log.h"

#include <spdlog/spdlog.h>

namespace bvlc {

void LogInfo(std::string_view text) {
    spdlog::info("{}", text);
}
void LogWarning(std::string_view text) {
    spdlog::warn("{}", text);
}
void LogError(std::string_view text) {
    spdlog::error("{}", text);
}

} // namespace bvlc
