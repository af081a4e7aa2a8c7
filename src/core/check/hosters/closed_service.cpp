#include "core/check/hosters/closed_service.h"

#include "core/check/hosters/page_text.h"
#include "core/check/http/url_parts.h"
#include "core/check/verdict.h"
#include "core/text/ascii_case.h"

namespace bvlc {

RuleVerdict closedServiceVerdict(const Hoster& hoster, std::string_view link) {
    RuleVerdict result;
    result.verdict = LinkVerdict::Dead;
    result.reason = "service-closed";
    result.evidence = displayText(hoster.name + ": service closed: " + asciiLower(getUrlHost(link)) +
                                      " closed " + hoster.closed,
                                  MaxEvidenceBytes);
    return result;
}

} // namespace bvlc
