#include "core/check/mega/mega_probe.h"

#include "core/check/link_item.h"
#include "core/check/mega/mega_batch.h"
#include "core/check/mega/mega_batch_probe.h"
#include "core/check/probe/blocking_transfer.h"
#include "core/check/probe/probe_context.h"
#include "core/text/ascii_case.h"

#include <algorithm>
#include <array>

namespace bvlc {

namespace {

// A download-address answer for one file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t MaxSingleAnswerLength = std::size_t{64} * 1024;

} // namespace

// Asked for every link of a run: it copies nothing.
bool isMegaLink(std::string_view link) {
    static const std::string Secure = "https://" + asciiLower(MegaEndpoints().webHost);
    static const std::string Plain = "http://" + asciiLower(MegaEndpoints().webHost);
    const auto contains = [link](std::string_view wanted) {
        return std::search(link.begin(), link.end(), wanted.begin(), wanted.end(),
                           [](char a, char b) { return asciiLower(a) == b; }) != link.end();
    };
    return contains(Secure) || contains(Plain);
}

std::string megaFileId(std::string_view link) {
    const auto slash = link.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? link : link.substr(slash + 1);
    return std::string(last.substr(0, last.find('#')));
}

std::string megaRequestBody(std::string_view fileId) {
    const std::array ids{std::string(fileId)};
    return megaBatchBody(ids);
}

std::int32_t megaResultOfAnswer(std::string_view answer, std::string_view downloadDomain) {
    if (answer.size() > MaxSingleAnswerLength)
        return link_status::Unchecked;
    const MegaBatchAnswer split = splitMegaBatchAnswer(answer, 1, downloadDomain);
    if (split.failure)
        return link_status::Unchecked;
    return megaFileResult(split.files.front(), MegaLink{}).status;
}

ProbeResult inetMegaProbe(std::string_view link, const RequestOptions& options) {
    initNetwork();
    const ProbeContext context(networkSettingsFor(options));
    MegaBatchProbe probe({std::string(link)}, MegaBatchProbe::Clock::now() + options.timeout, context);
    std::vector<ProbeResult> results = runBatchProbeUntilStopped(probe, options.stop);
    return results.empty() ? ProbeResult{} : std::move(results.front());
}

} // namespace bvlc
