#pragma once

#include "core/check/probe_services.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace bvlc::test {

// Probes that hold every link until opened, then answer 200: a run that stays under way for as
// long as a test needs, without a network. Opening it is final; the destructor opens it too.
class GatedProbes {
public:
    GatedProbes();
    ~GatedProbes();
    GatedProbes(const GatedProbes&) = delete;
    GatedProbes& operator=(const GatedProbes&) = delete;

    TProbeServices Services() const;
    void Open();

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    std::shared_ptr<Gate> gate_;
};

} // namespace bvlc::test
