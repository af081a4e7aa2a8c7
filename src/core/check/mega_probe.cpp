#include "core/check/mega_probe.h"

#include "core/check/ascii_case.h"
#include "core/check/blocking_transfer.h"
#include "core/check/link_probe.h"
#include "core/check/probe_context.h"
#include "core/check/url_parts.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace bvlc {

namespace {

using Json = nlohmann::json;

constexpr std::int32_t kExists = 200;
constexpr std::int32_t kGone = 404;
constexpr std::int32_t kUndecided = 0;
// A download-address answer is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxAnswerLength = std::size_t{64} * 1024;

// Real answers nest two or three levels; deeper text would only feed the recursive JSON routines.
constexpr int kMaxNesting = 16;

constexpr std::int64_t kErrorNotFound = -9;
constexpr std::int64_t kErrorTermsViolation = -16;

bool IsOnDomain(std::string_view address, std::string_view domain) {
    const std::string host = AsciiLower(GetUrlHost(address));
    const std::string wanted = AsciiLower(domain);
    return !wanted.empty() && (host == wanted || host.ends_with("." + wanted));
}

bool IsGoneError(const Json& value) {
    return value.is_number_integer() &&
           (value.get<std::int64_t>() == kErrorNotFound || value.get<std::int64_t>() == kErrorTermsViolation);
}

// The "l" member of an error object: 1 the file was deleted, 2 it was taken down.
bool IsTakenDownObject(const Json& object) {
    const auto l = object.find("l");
    return l != object.end() && l->is_number_integer() &&
           (l->get<std::int64_t>() == 1 || l->get<std::int64_t>() == 2);
}

bool HasDownloadAddress(const Json& object, std::string_view domain) {
    const auto g = object.find("g");
    if (g == object.end()) {
        return false;
    }
    const auto onDomain = [domain](const Json& entry) {
        return entry.is_string() && IsOnDomain(entry.get<std::string>(), domain);
    };
    return g->is_array() ? std::any_of(g->begin(), g->end(), onDomain) : onDomain(*g);
}

bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::int32_t VerdictOf(const Json& answer, std::string_view downloadDomain) {
    if (IsGoneError(answer)) {
        return kGone;
    }
    if (!answer.is_object()) {
        return kUndecided;
    }
    if (IsTakenDownObject(answer)) {
        return kGone;
    }
    return HasDownloadAddress(answer, downloadDomain) ? kExists : kUndecided;
}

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
    // Replacing broken UTF-8 keeps a damaged link from making the dump throw.
    const std::string id = Json(std::string(fileId)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return "[{\"a\":\"g\", \"g\":1, \"ssl\":0, \"p\": " + id + "}]";
}

std::int32_t MegaResultOfAnswer(std::string_view answer, std::string_view downloadDomain) {
    if (answer.empty() || answer.size() > kMaxAnswerLength || !NestingWithin(answer, kMaxNesting)) {
        return kUndecided;
    }
    const Json parsed = Json::parse(answer, nullptr, false);
    if (parsed.is_discarded()) {
        return kUndecided;
    }
    // An answer wrapped in an array stands for its single element.
    if (parsed.is_array()) {
        return parsed.size() == 1 ? VerdictOf(parsed.front(), downloadDomain) : kUndecided;
    }
    return VerdictOf(parsed, downloadDomain);
}

TProbeResult InetMegaProbe(std::string_view Link, const RequestOptions& options) {
    InitNetwork();
    const TProbeContext context(NetworkSettingsFor(options));
    TLinkProbe probe(TProbeRequest{std::string(Link), true, true, TLinkProbe::Clock::now() + options.timeout},
                     context);
    return RunProbeUntilStopped(probe, options.stop);
}

} // namespace bvlc
