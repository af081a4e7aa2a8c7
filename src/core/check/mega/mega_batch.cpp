#include "core/check/mega/mega_batch.h"

#include "core/check/http/url_parts.h"
#include "core/check/mega/mega_key.h"
#include "core/text/ascii_case.h"
#include "core/text/printable_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace bvlc {

namespace {

using Json = nlohmann::json;

// Real answers nest two or three levels; deeper text would only feed the recursive JSON routines.
constexpr int MaxNesting = 16;

constexpr std::int64_t ErrorTryAgain = -3;
constexpr std::int64_t ErrorRateLimit = -4;
constexpr std::int64_t ErrorNotFound = -9;
constexpr std::int64_t ErrorNoAccess = -11;
constexpr std::int64_t ErrorTakenDown = -16;
constexpr std::int64_t LinkDeleted = 1;
constexpr std::int64_t LinkTakenDown = 2;

bool isOnDomain(std::string_view address, std::string_view domain) {
    const std::string host = asciiLower(getUrlHost(address));
    const std::string wanted = asciiLower(domain);
    return !wanted.empty() && (host == wanted || host.ends_with("." + wanted));
}

bool hasDownloadAddress(const Json& object, std::string_view domain) {
    const auto g = object.find("g");
    if (g == object.end())
        return false;
    const auto onDomain = [domain](const Json& entry) {
        return entry.is_string() && isOnDomain(entry.get<std::string>(), domain);
    };
    return g->is_array() ? std::any_of(g->begin(), g->end(), onDomain) : onDomain(*g);
}

// An integer that fits; nlohmann keeps positive numbers as unsigned.
std::optional<std::int64_t> integerOf(const Json& value) {
    if (!value.is_number_integer())
        return std::nullopt;
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return value.get<std::int64_t>();
}

std::optional<std::int64_t> integerMember(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() ? std::nullopt : integerOf(*found);
}

std::int64_t sizeOf(const Json& object) {
    const auto found = object.find("s");
    if (found == object.end())
        return 0;
    if (found->is_number_unsigned())
        return static_cast<std::int64_t>(
            std::min<std::uint64_t>(found->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
    return found->is_number_integer() ? std::max<std::int64_t>(found->get<std::int64_t>(), 0) : 0;
}

MegaFileAnswer readElement(const Json& element, std::string_view downloadDomain) {
    MegaFileAnswer answer;
    if (const auto error = integerOf(element)) {
        answer.kind = MegaFileAnswer::Kind::Error;
        answer.error = *error;
        return answer;
    }
    if (!element.is_object())
        return answer;
    const auto error = integerMember(element, "e");
    const auto linkStatus = integerMember(element, "l");
    if (error || linkStatus == LinkDeleted || linkStatus == LinkTakenDown) {
        answer.kind = MegaFileAnswer::Kind::Error;
        answer.error = error.value_or(0);
        answer.linkStatus = linkStatus.value_or(0);
        return answer;
    }
    if (!hasDownloadAddress(element, downloadDomain))
        return answer;
    answer.kind = MegaFileAnswer::Kind::File;
    answer.size = sizeOf(element);
    const auto attributes = element.find("at");
    if (attributes != element.end() && attributes->is_string())
        answer.attributes = attributes->get<std::string>();
    return answer;
}

bool nestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

MegaBatchAnswer failed(std::string why) {
    MegaBatchAnswer answer;
    answer.failure = std::move(why);
    return answer;
}

ProbeResult megaResult(std::int32_t status, std::optional<LinkVerdict> verdict, std::string_view reason,
                       std::string evidence) {
    ProbeResult result;
    result.status = status;
    result.decidedVerdict = verdict;
    result.reason = std::string(reason);
    result.evidence = std::move(evidence);
    result.hoster = std::string(MegaHosterName);
    return result;
}

} // namespace

std::string megaBatchBody(std::span<const std::string> fileIds) {
    std::string body = "[";
    for (const std::string& fileId : fileIds) {
        // Replacing broken UTF-8 keeps a damaged link from making the dump throw.
        const std::string id = Json(fileId).dump(-1, ' ', false, Json::error_handler_t::replace);
        if (body.size() > 1)
            body += ',';
        body += "{\"a\":\"g\", \"g\":1, \"ssl\":0, \"p\": " + id + "}";
    }
    return body + "]";
}

MegaBatchAnswer splitMegaBatchAnswer(std::string_view answer, std::size_t commandCount,
                                     std::string_view downloadDomain) {
    if (answer.empty())
        return failed("an empty answer");
    if (answer.size() > MaxMegaBatchAnswerSize)
        return failed("an answer of " + std::to_string(answer.size()) + " bytes");
    if (!nestingWithin(answer, MaxNesting))
        return failed("an answer nested too deeply");
    const Json parsed = Json::parse(answer, nullptr, false);
    if (parsed.is_discarded())
        return failed("an answer that is not JSON");
    MegaBatchAnswer split;
    if (parsed.is_array()) {
        if (parsed.size() != commandCount)
            return failed(std::to_string(parsed.size()) + " answers to " + std::to_string(commandCount) +
                          " questions");
        split.files.reserve(commandCount);
        for (const Json& element : parsed)
            split.files.push_back(readElement(element, downloadDomain));
        return split;
    }
    if (commandCount == 1) {
        split.files.push_back(readElement(parsed, downloadDomain));
        return split;
    }
    if (const auto error = integerOf(parsed)) {
        split = failed("error " + std::to_string(*error) + " for the whole request");
        split.requestError = *error;
        return split;
    }
    return failed("an answer that is not an array");
}

ProbeResult megaErrorResult(std::int64_t error, std::int64_t linkStatus) {
    const std::string evidence = "MEGA API: error " + std::to_string(error) +
                                 (linkStatus != 0 ? ", link status " + std::to_string(linkStatus) : "");
    if (linkStatus == LinkDeleted)
        return megaResult(404, LinkVerdict::Dead, "deleted", evidence);
    if (linkStatus == LinkTakenDown || error == ErrorTakenDown)
        return megaResult(404, LinkVerdict::Dead, "taken-down", evidence);
    switch (error) {
    case ErrorNotFound:
        return megaResult(404, LinkVerdict::Dead, "not-found", evidence);
    case ErrorTryAgain: {
        // MEGA's own "busy, ask again": a transient failure the run retries.
        ProbeResult result = megaResult(0, LinkVerdict::TryLater, "temporarily", evidence);
        result.retry = RetryHint::Transient;
        return result;
    }
    case ErrorRateLimit: {
        // The run slows the MEGA lane down as for an HTTP 429.
        ProbeResult result = megaResult(0, LinkVerdict::TryLater, "rate-limited", evidence);
        result.cause = FailureCause::RateLimited;
        result.retry = RetryHint::Throttled;
        return result;
    }
    case ErrorNoAccess:
        return megaResult(0, LinkVerdict::Unavailable, "no-access", evidence);
    default:
        break;
    }
    ProbeResult result = megaResult(0, std::nullopt, "", evidence);
    result.cause = FailureCause::BadAnswer;
    return result;
}

ProbeResult megaFileResult(const MegaFileAnswer& answer, const MegaLink& link) {
    switch (answer.kind) {
    case MegaFileAnswer::Kind::Error:
        return megaErrorResult(answer.error, answer.linkStatus);
    case MegaFileAnswer::Kind::Unusable: {
        ProbeResult result =
            megaResult(0, std::nullopt, "", "MEGA API: an answer without a download address");
        result.cause = FailureCause::BadAnswer;
        return result;
    }
    case MegaFileAnswer::Kind::File:
        break;
    }
    ProbeResult result =
        megaResult(200, LinkVerdict::Ok, "", "MEGA API: a file of " + std::to_string(answer.size) + " bytes");
    result.fileSize = answer.size;
    return withNaming(std::move(result), megaNaming(answer.attributes, link.key, megaFileKeyOf(link.key)));
}

MegaNaming megaNaming(std::string_view attributes, std::string_view linkKey,
                      const std::optional<MegaAesKey>& key) {
    if (linkKey.empty())
        return MegaNaming{{}, "key-missing", "the link carries no key, so the name stays hidden"};
    if (!key)
        return MegaNaming{
            {}, "key-does-not-fit", "the link's key is no MEGA key (broken or cut short when shared)"};
    const MegaName name = decryptMegaName(attributes, *key);
    switch (name.outcome) {
    case MegaNameOutcome::Found:
        return MegaNaming{escapeControlCharacters(withoutFormatCharacters(name.name)), {}, {}};
    case MegaNameOutcome::KeyDoesNotFit:
        return MegaNaming{{},
                          "key-does-not-fit",
                          "the link's key does not open the name: a wrong key, a common "
                          "fault of shared links"};
    case MegaNameOutcome::Unreadable:
        break;
    }
    return MegaNaming{{}, "name-unreadable", "the attributes that hold the name cannot be read"};
}

ProbeResult withNaming(ProbeResult result, MegaNaming naming) {
    result.fileName = std::move(naming.name);
    result.reason = std::move(naming.reason);
    if (!naming.evidence.empty())
        result.evidence += "; " + naming.evidence;
    return result;
}

ProbeResult megaBatchFailureResult(FailureCause cause, std::optional<std::int64_t> requestError,
                                   std::string evidence) {
    if (requestError == ErrorTryAgain || requestError == ErrorRateLimit) {
        ProbeResult result = megaErrorResult(*requestError, 0);
        result.evidence = std::move(evidence);
        return result;
    }
    ProbeResult result = megaResult(0, std::nullopt, "", std::move(evidence));
    result.cause = cause;
    return result;
}

} // namespace bvlc
