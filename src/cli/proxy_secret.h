#pragma once

#include <optional>
#include <string>

namespace bvlc::cli {

struct SecretLookup {
    std::optional<std::string> password; // never shown
    std::optional<std::string> error;    // why there is none: no secret store, nothing kept, …
};

// The proxy's password as the window keeps it in the desktop's secret store, read through
// libsecret (the window writes it through QtKeychain, whose attributes these are).
SecretLookup lookUpProxyPassword();

} // namespace bvlc::cli
