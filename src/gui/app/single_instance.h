#pragma once

#include <memory>

namespace bvlc {

// Held for the process's life by the one running copy of the program.
class TInstanceLock {
public:
    virtual ~TInstanceLock() = default;
};

// The lock named "BrantevoLC_1.0" for this user, or nothing when another copy holds it.
std::unique_ptr<TInstanceLock> AcquireSingleInstance();

} // namespace bvlc
