#include "core/platform/environment.h"

#include <cstdlib>

namespace bvlc {

std::string_view environmentValue(const char* name) {
    // The program never changes its own environment, so reading it is safe from any thread.
    const char* value = std::getenv(name); // NOLINT(concurrency-mt-unsafe)
    return value != nullptr ? std::string_view(value) : std::string_view();
}

} // namespace bvlc
