#include "core/check/mega_probe.h"

#include "core/check/ascii_case.h"
#include "core/check/blocking_transfer.h"
#include "core/check/link_item.h"
#include "core/check/mega_batch.h"
#include "core/check/mega_batch_probe.h"
#include "core/check/probe_context.h"

#include <array>

namespace bvlc {

namespace {

// A download-address answer for one file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t MaxSingleAnswerLength = std::size_t{64} * 1024;

} // namespace

bool IsMegaLink(std::string_view Link) {
    const std::string lowered = AsciiLower(Link);
    const std::string host = AsciiLower(MegaEndpoints().webHost);
    return lowered.find("https://" + host) != std::string::npos ||
           lowered.find("http://" + host) != std::string::npos;
}

std::string MegaFileId(std::string_view Link) {
    const auto slash = Link.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? Link : Link.substr(slash + 1);
    return std::string(last.substr(0, last.find('#')));
}

std::string MegaRequestBody(std::string_view fileId) {
    const std::array ids{std::string(fileId)};
    return megaBatchBody(ids);
}

std::int32_t MegaResultOfAnswer(std::string_view answer, std::string_view downloadDomain) {
    if (answer.size() > MaxSingleAnswerLength)
        return link_status::Unchecked;
    const MegaBatchAnswer split = splitMegaBatchAnswer(answer, 1, downloadDomain);
    if (split.failure)
        return link_status::Unchecked;
    return megaFileResult(split.files.front(), MegaLink{}).Status;
}

TProbeResult InetMegaProbe(std::string_view Link, const RequestOptions& options) {
    InitNetwork();
    const TProbeContext context(NetworkSettingsFor(options));
    MegaBatchProbe probe({std::string(Link)}, MegaBatchProbe::Clock::now() + options.timeout, context);
    std::vector<TProbeResult> results = RunBatchProbeUntilStopped(probe, options.stop);
    return results.empty() ? TProbeResult{} : std::move(results.front());
}

} // namespace bvlc
