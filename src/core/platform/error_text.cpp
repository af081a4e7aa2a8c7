#include "core/platform/error_text.h"

#include <cstring>

namespace bvlc {

std::string errorText(int errorNumber) {
    char buffer[256] = {};
    // The GNU strerror_r returns the text, which need not be in the buffer.
    return strerror_r(errorNumber, buffer, sizeof buffer);
}

} // namespace bvlc
