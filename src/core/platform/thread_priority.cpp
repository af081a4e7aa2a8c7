#include "core/platform/thread_priority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace bvlc {

bool lowerCurrentThreadPriority() {
    // An idle-class thread gives the processor up the moment another thread wants it, and gets a
    // fifth of what the least nice value would while others keep it busy: the least nice value
    // still preempts the checks.
    sched_param param{};
    param.sched_priority = 0;
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0)
        return true;
    constexpr int LeastPriority = 19;
    // Linux keeps a nice value per thread: the thread's id names it alone.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), LeastPriority) == 0;
}

} // namespace bvlc
