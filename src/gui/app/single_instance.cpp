#include "gui/app/single_instance.h"

namespace bvlc {

std::unique_ptr<TInstanceLock> AcquireSingleInstance() {
    return std::make_unique<TInstanceLock>();
}

} // namespace bvlc
