#include "core/check/reason.h"

#include <array>

namespace bvlc {

namespace {

constexpr std::array Reasons{
    Reason{"deleted", "deleted"},
    Reason{"abuse", "taken down for abuse"},
    Reason{"taken-down", "taken down"},
    Reason{"not-found", "not found"},
    Reason{"expired", "expired"},
    Reason{"private", "private"},
    Reason{"password", "password protected"},
    Reason{"premium-only", "premium only"},
    Reason{"no-access", "no access"},
    Reason{"temporarily", "temporarily unavailable"},
    Reason{"maintenance", "maintenance"},
    Reason{"rate-limited", "rate limited"},
    Reason{"bot-check", "bot check"},
    Reason{"private-address", "private address"},
    Reason{"page-not-recognised", "page not recognised"},
    Reason{"page-says-gone", "page says the file is gone"},
    Reason{"key-missing", "key missing"},
    Reason{"key-does-not-fit", "key does not fit"},
    Reason{"name-unreadable", "name unreadable"},
    Reason{"service-closed", "service closed"},
    Reason{"login-required", "login required"},
    Reason{"access-refused", "access refused"},
    Reason{"legal-reasons", "legal reasons"},
};

} // namespace

std::span<const Reason> knownReasons() {
    return Reasons;
}

std::optional<Reason> findReason(std::string_view key) {
    for (const Reason& reason : Reasons)
        if (reason.key == key)
            return reason;
    return std::nullopt;
}

std::string_view reasonWords(std::string_view key) {
    const std::optional<Reason> reason = findReason(key);
    return reason ? reason->words : key;
}

std::string withReasonWords(std::string_view verdictWords, std::string_view reasonKey) {
    std::string text(verdictWords);
    if (!reasonKey.empty()) {
        text += ReasonSeparator;
        text += reasonWords(reasonKey);
    }
    return text;
}

} // namespace bvlc
