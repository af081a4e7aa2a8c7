#include "gui/support/gated_probes.h"

namespace bvlc::test {

GatedProbes::GatedProbes() : gate_(std::make_shared<Gate>()) {}

GatedProbes::~GatedProbes() {
    Open();
}

TProbeServices GatedProbes::Services() const {
    TProbeServices services;
    const std::shared_ptr<Gate> gate = gate_;
    services.IsMegaLink = [](std::string_view) { return false; };
    services.HostKey = [](std::string_view link) { return std::string(link); };
    services.Http = [gate](const std::string&, std::int32_t& status, std::int64_t& fileSize,
                           std::chrono::milliseconds) {
        std::unique_lock lock(gate->mutex);
        gate->opened.wait(lock, [&] { return gate->open; });
        status = 200;
        fileSize = 0;
        return std::string();
    };
    services.Mega = [](const std::string&, std::int32_t& result, std::chrono::milliseconds) { result = 200; };
    return services;
}

void GatedProbes::Open() {
    {
        const std::lock_guard lock(gate_->mutex);
        gate_->open = true;
    }
    gate_->opened.notify_all();
}

} // namespace bvlc::test
