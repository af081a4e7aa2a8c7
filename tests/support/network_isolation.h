#pragma once

#include "support/temp_environment.h"

namespace bvlc::test {

// A temporary environment without proxy variables, so that requests go straight to the loopback
// servers and no proxy host name is ever looked up.
class NetworkTestEnvironment : public TempEnvironment {
public:
    NetworkTestEnvironment();
};

} // namespace bvlc::test
