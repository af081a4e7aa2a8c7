#pragma once

#include <string>
#include <string_view>

namespace bvlc {

// The URL with the password of its user information replaced by "***", so that a link like
// "https://ann:secret@host/file" is logged as "https://ann:***@host/file". The user name and the
// rest stay as they are; text without a password, or that is no "scheme://" URL, comes back unchanged.
std::string redactUrlPassword(std::string_view url);

} // namespace bvlc
