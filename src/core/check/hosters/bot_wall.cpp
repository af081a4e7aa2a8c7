#include "core/check/hosters/bot_wall.h"

#include "core/check/hosters/page_text.h"
#include "core/check/http/header_value.h"
#include "core/text/ascii_case.h"

#include <array>

namespace bvlc {

namespace {

constexpr std::size_t LongestEvidence = 120;

// Texts only challenge pages carry.
constexpr std::array<std::string_view, 4> ChallengeMarks = {
    "cf-chl-", "challenge-platform", "<title>just a moment...</title>", "attention required! | cloudflare"};

} // namespace

std::optional<std::string> botWallEvidence(int status, std::string_view rawHeaders, std::string_view body) {
    if (status != 403 && status != 503)
        return std::nullopt;
    if (const auto mitigated = headerValue(rawHeaders, "cf-mitigated"))
        if (asciiEqualsIgnoringCase(*mitigated, "challenge"))
            return "cf-mitigated: challenge";
    const std::string lowered = asciiLower(body.substr(0, 65536));
    for (const std::string_view mark : ChallengeMarks)
        if (lowered.find(mark) != std::string::npos) {
            const std::string title = displayText(pageTitle(body), LongestEvidence);
            return "challenge page" + (title.empty() ? std::string() : ": \"" + title + "\"");
        }
    return std::nullopt;
}

} // namespace bvlc
