#include "core/check/run/run_clock.h"

namespace bvlc {

namespace {

class SystemRunClock final : public RunClock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    std::time_t wallNow() const override { return std::time(nullptr); }
};

} // namespace

std::shared_ptr<const RunClock> systemRunClock() {
    static const auto Clock = std::make_shared<const SystemRunClock>();
    return Clock;
}

} // namespace bvlc
