#include "core/platform/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace bvlc {

bool lowerCurrentThreadPriority() {
    constexpr int LeastPriority = 19;
    // Linux keeps a nice value per thread: the thread's id names it alone.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), LeastPriority) == 0;
}

} // namespace bvlc
