#include "core/check/http/failure_evidence.h"

#include "core/check/http/url_parts.h"

#include <system_error>

namespace bvlc {

namespace {

std::string withSystemError(std::string text, long osErrno) {
    if (osErrno > 0)
        text += " (" + std::error_code(static_cast<int>(osErrno), std::system_category()).message() + ")";
    return text;
}

} // namespace

std::string failureEvidence(FailureCause cause, const TransferResult& result, std::string_view url) {
    // A closed port can fail every link of a long list: the host alone is parsed only where said.
    const std::string where = getUrlHostAndPort(url);
    switch (cause) {
    case FailureCause::TimedOut:
        return (result.answered ? "the answer of " : "no answer from ") + where + " within the time limit";
    case FailureCause::ConnectionRefused:
        return "connection refused by " + where;
    case FailureCause::HostNotFound:
        return "host not found: " + getUrlHost(url);
    case FailureCause::TlsCertificate:
        return "the TLS certificate of " + where + " is not trusted or does not match " + getUrlHost(url);
    case FailureCause::TlsFailure:
        return "the TLS hand-shake with " + where + " failed";
    case FailureCause::TooManyRedirects:
        return "more redirects than are followed, the last to " + std::string(url);
    case FailureCause::ConnectionFailed:
        return withSystemError("no connection to " + where, result.osErrno);
    case FailureCause::ConnectionClosed:
        return where + " closed the connection before a whole answer";
    case FailureCause::BadAnswer:
        return result.headersTooLong ? where + " sent more header text than is read"
                                     : where + " sent no readable HTTP answer";
    case FailureCause::InvalidLink:
        return "not a link that can be requested";
    case FailureCause::RateLimited:
        return where + " asked to wait longer than the run waits";
    case FailureCause::None:
    case FailureCause::Other:
        break;
    }
    return std::string("the request to ") + (where.empty() ? "the link" : where) +
           " failed: " + curl_easy_strerror(result.code);
}

} // namespace bvlc
