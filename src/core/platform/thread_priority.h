#pragma once

namespace bvlc {

// Lets the calling thread run only when the processor would otherwise idle (the least nice value
// where the system refuses that), so that background work such as storing results never holds up
// the checks. Such a thread cannot be raised again: work that must end soon goes elsewhere. False
// when the system refused both.
bool lowerCurrentThreadPriority();

} // namespace bvlc
