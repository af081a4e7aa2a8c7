#pragma once

#include "core/check/hosters/hoster.h"
#include "core/check/http/curl_transfer.h"
#include "core/check/probe_result.h"

#include <optional>
#include <string>
#include <string_view>

// What a link's probe finds beyond the status: a hoster's verdict, the file's name and size, a bot
// wall, and on hosts without rules a page that says the file is gone. The probe's requests stay in
// LinkProbe; these are the steps it takes on each answer.
namespace bvlc {

// The most of a page the suspect check reads.
inline constexpr std::size_t SuspectPageBytes = 65536;

// Makes the plan a GET that reads at most maxBytes of the decompressed body and then ends.
void planBodyRead(TransferPlan& plan, std::size_t maxBytes);

// planBodyRead that asks the server for only those bytes (a Range request): a page, not an API's
// answer, whose server may not expect one.
void planPageRead(TransferPlan& plan, std::size_t maxBytes);

// The server did not answer our range request with the page's start (416, or a 206 of another
// part): worth asking once more for the whole page.
bool refusedRange(const TransferPlan& plan, std::int32_t status);

// The answer's body as rules read it.
std::string_view bodyOf(const TransferResult& answer);

// found with the hoster's verdict, reason, evidence, name and size. The name and size
// withFileFacts gave stay unless a page was read that is no download (no Content-Disposition).
ProbeResult withHosterVerdict(ProbeResult found, const Hoster& hoster, const TransferResult& answer);

// found with the name and size an answer's headers and the link give (a 200 or 206 only).
ProbeResult withFileFacts(ProbeResult found, std::string_view link, const TransferResult& answer);

// A bot check's answer: blocked, never dead. hoster may be null.
std::optional<ProbeResult> botWallResult(std::int32_t status, const TransferResult& answer,
                                         const Hoster* hoster);

// A 200 HTML page for a link whose path names a file, on a host without rules: worth reading.
bool wantsSuspectCheck(std::string_view link, const TransferResult& answer);

// found marked suspect when the page read says the file is gone.
ProbeResult withSuspectVerdict(ProbeResult found, const TransferResult& pageAnswer);

// The verdict of an api hoster's link that holds no file id.
ProbeResult linkWithoutId(const Hoster& hoster);

} // namespace bvlc
