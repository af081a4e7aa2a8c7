#pragma once

#include <optional>
#include <string>

namespace bvlc::cli {

// The whole text of a file, or of standard input for "-", as UTF-8 (decoded like a file dropped
// on the window). Nothing when it cannot be read; then error says why.
std::optional<std::string> ReadInput(const std::string& name, std::string& error);

} // namespace bvlc::cli
