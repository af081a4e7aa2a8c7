#pragma once

#include <string>

namespace bvlc {

// The system's text for an errno value; unlike std::strerror, safe from any thread.
std::string errorText(int errorNumber);

} // namespace bvlc
