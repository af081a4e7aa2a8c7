#pragma once

namespace bvlc {

// Puts the calling thread in the idle class, which gets the processor after every other thread
// (the least nice value where the system refuses that), so that background work such as storing
// results does not hold up the checks. A thread without the right to raise priorities cannot
// leave it again: work that must end soon goes to another thread. False when the system refused
// both.
bool lowerCurrentThreadPriority();

} // namespace bvlc
