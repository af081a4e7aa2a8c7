#pragma once

#include "core/check/run/probe_services.h"

#include <memory>

namespace bvlc::test {

class GateEngine;

// Probes that hold every link until opened, then answer 200: a run that stays under way for as
// long as a test needs, without a network. Opening it is final; the destructor opens it too.
class GatedProbes {
public:
    GatedProbes();
    ~GatedProbes();
    GatedProbes(const GatedProbes&) = delete;
    GatedProbes& operator=(const GatedProbes&) = delete;

    ProbeServices services() const;
    void open();

private:
    std::shared_ptr<GateEngine> m_engine;
};

} // namespace bvlc::test
