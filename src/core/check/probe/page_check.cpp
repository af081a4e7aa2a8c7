#include "core/check/probe/page_check.h"

#include "core/check/hosters/bot_wall.h"
#include "core/check/hosters/file_facts.h"
#include "core/check/hosters/gone_page.h"
#include "core/check/hosters/hoster_evaluation.h"
#include "core/check/hosters/page_text.h"
#include "core/check/http/header_value.h"
#include "core/check/http/url_parts.h"
#include "core/check/link_item.h"
#include "core/text/ascii_case.h"

namespace bvlc {

namespace {

// A page read is a few hundred KiB: libcurl's default 16 KiB buffer made four times the reads from
// the socket and calls into the body, and on loopback the engine took 1.5 times as long for them.
constexpr long BodyReadChunkSize = 65536;

bool isHtml(std::string_view rawHeaders) {
    const auto type = headerValue(rawHeaders, "content-type");
    return type && asciiLower(type->substr(0, 9)) == "text/html";
}

} // namespace

void planBodyRead(TransferPlan& plan, std::size_t maxBytes) {
    plan.chunkSize = BodyReadChunkSize;
    plan.bodyMode = BodyMode::Collect;
    plan.bodyLimit = maxBytes;
    plan.cutAtLimit = true;
    plan.decompress = true;
    plan.collectOnlyStatus200 = false;
}

void planPageRead(TransferPlan& plan, std::size_t maxBytes) {
    planBodyRead(plan, maxBytes);
    plan.rangeBytes = maxBytes;
}

bool refusedRange(const TransferPlan& plan, std::int32_t status) {
    constexpr std::int32_t PartialContent = 206;
    constexpr std::int32_t RangeNotSatisfiable = 416;
    return plan.rangeBytes > 0 && (status == PartialContent || status == RangeNotSatisfiable);
}

std::string_view bodyOf(const TransferResult& answer) {
    return {reinterpret_cast<const char*>(answer.body.data()), answer.body.size()};
}

ProbeResult withHosterVerdict(ProbeResult found, const Hoster& hoster, const TransferResult& answer) {
    if (found.status < 100)
        return found; // no answer to judge: the failure stands
    const bool readPage = hoster.request != RequestKind::Head;
    if (readPage && !headerValue(answer.rawHeaders, "content-disposition")) {
        // A page's length and address are not the file's.
        found.fileSize = 0;
        found.fileName.clear();
    }
    const std::string_view finalUrl = answer.finalUrl;
    RuleVerdict verdict =
        evaluateHoster(hoster, PageAnswer{found.status, finalUrl, answer.rawHeaders, bodyOf(answer)});
    found.decidedVerdict = verdict.verdict;
    found.reason = std::move(verdict.reason);
    found.evidence = std::move(verdict.evidence);
    found.hoster = hoster.name;
    if (!verdict.fileName.empty())
        found.fileName = std::move(verdict.fileName);
    if (verdict.fileSize)
        found.fileSize = *verdict.fileSize;
    return found;
}

ProbeResult withFileFacts(ProbeResult found, std::string_view link, const TransferResult& answer) {
    if (found.status != 200 && found.status != 206)
        return found;
    FileFacts facts = fileFactsOf(link, answer.rawHeaders, answer.contentLength);
    found.fileName = std::move(facts.name);
    found.fileSize = facts.size.value_or(0);
    return found;
}

std::optional<ProbeResult> botWallResult(std::int32_t status, const TransferResult& answer,
                                         const Hoster* hoster) {
    const std::optional<std::string> wall = botWallEvidence(status, answer.rawHeaders, bodyOf(answer));
    if (!wall)
        return std::nullopt;
    ProbeResult blocked;
    blocked.status = status;
    blocked.decidedVerdict = LinkVerdict::Blocked;
    blocked.reason = "bot-check";
    const std::string who = hoster ? hoster->name : getUrlHost(answer.finalUrl);
    blocked.evidence = displayText(who + ": bot check: " + *wall, MaxEvidenceBytes);
    blocked.hoster = hoster ? hoster->name : std::string();
    return blocked;
}

bool wantsSuspectCheck(std::string_view link, const TransferResult& answer) {
    return statusOfTransfer(answer) == 200 && isHtml(answer.rawHeaders) && pathNamesFile(link);
}

ProbeResult withSuspectVerdict(ProbeResult found, const TransferResult& pageAnswer) {
    if (statusOfTransfer(pageAnswer) != 200)
        return found;
    const std::optional<std::string> gone = pageSaysFileIsGone(bodyOf(pageAnswer));
    if (!gone)
        return found;
    found.decidedVerdict = LinkVerdict::Suspect;
    found.reason = "page-says-gone";
    found.evidence = displayText("page says: \"" + *gone + "\"", MaxEvidenceBytes);
    return found;
}

ProbeResult linkWithoutId(const Hoster& hoster) {
    ProbeResult result;
    result.status = link_status::NoUsableHost;
    result.cause = FailureCause::InvalidLink;
    result.decidedVerdict = LinkVerdict::UnknownStatus;
    result.reason = "page-not-recognised";
    result.evidence = hosterEvidence(hoster, "the link holds no file id");
    result.hoster = hoster.name;
    return result;
}

} // namespace bvlc
