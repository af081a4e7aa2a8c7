#pragma once

namespace bvlc {

// Lowers the calling thread's scheduling priority (its nice value, on Linux per thread) to the
// least, so that background work such as storing results waits for the checks and the window
// whenever the processor is busy. False when the system refused.
bool lowerCurrentThreadPriority();

} // namespace bvlc
