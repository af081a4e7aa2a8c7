#include "core/check/http/transfer_cause.h"

#include <cerrno>

namespace bvlc {

namespace {

FailureCause causeOfConnectFailure(const TransferResult& result) {
    return result.osErrno == ECONNREFUSED ? FailureCause::ConnectionRefused : FailureCause::ConnectionFailed;
}

FailureCause causeOfTls(CURLcode code) {
    return code == CURLE_PEER_FAILED_VERIFICATION ? FailureCause::TlsCertificate : FailureCause::TlsFailure;
}

} // namespace

FailureCause causeOfTransfer(const TransferResult& result) {
    if (result.stoppedOnPurpose)
        return FailureCause::None;
    if (result.bodyTooLarge)
        return FailureCause::BadAnswer;
    switch (result.code) {
    case CURLE_OK:
        return result.status > 0 ? FailureCause::None : FailureCause::BadAnswer;
    case CURLE_OPERATION_TIMEDOUT:
        return FailureCause::TimedOut;
    case CURLE_COULDNT_CONNECT:
        return causeOfConnectFailure(result);
    case CURLE_COULDNT_RESOLVE_HOST:
        return FailureCause::HostNotFound;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return FailureCause::ConnectionFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return causeOfTls(result.code);
    case CURLE_TOO_MANY_REDIRECTS:
        return FailureCause::TooManyRedirects;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return FailureCause::ConnectionClosed;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_BAD_CONTENT_ENCODING: // a zstd, gzip or brotli body that cannot be decoded
        return FailureCause::BadAnswer;
    case CURLE_URL_MALFORMAT:
        return FailureCause::InvalidLink;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Over a connection it is an answer without a status line (taken for HTTP/0.9), or a
        // redirect to a scheme we do not follow; without one, a link we do not request.
        if (!result.connected)
            return FailureCause::InvalidLink;
        return result.status >= 300 && result.status < 400 ? FailureCause::Other : FailureCause::BadAnswer;
    default:
        break;
    }
    return FailureCause::Other;
}

} // namespace bvlc
