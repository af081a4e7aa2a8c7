#pragma once

namespace bvlc::cli {

// bvlc-check's exit status, as --help and the manual page list it.
inline constexpr int AllOk = 0;
inline constexpr int SomeNotOk = 1;
inline constexpr int UsageOrInputError = 2;

} // namespace bvlc::cli
