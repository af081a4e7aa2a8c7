#include "core/check/transfer_cause.h"

#include <cerrno>

namespace bvlc {

namespace {

TFailureCause CauseOfConnectFailure(const TransferResult& result) {
    return result.osErrno == ECONNREFUSED ? TFailureCause::ConnectionRefused
                                          : TFailureCause::ConnectionFailed;
}

TFailureCause CauseOfTls(CURLcode code) {
    return code == CURLE_PEER_FAILED_VERIFICATION ? TFailureCause::TlsCertificate : TFailureCause::TlsFailure;
}

} // namespace

TFailureCause CauseOfTransfer(const TransferResult& result) {
    if (result.stoppedOnPurpose)
        return TFailureCause::None;
    if (result.bodyTooLarge)
        return TFailureCause::BadAnswer;
    switch (result.code) {
    case CURLE_OK:
        return result.status > 0 ? TFailureCause::None : TFailureCause::BadAnswer;
    case CURLE_OPERATION_TIMEDOUT:
        return TFailureCause::TimedOut;
    case CURLE_COULDNT_CONNECT:
        return CauseOfConnectFailure(result);
    case CURLE_COULDNT_RESOLVE_HOST:
        return TFailureCause::HostNotFound;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return TFailureCause::ConnectionFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return CauseOfTls(result.code);
    case CURLE_TOO_MANY_REDIRECTS:
        return TFailureCause::TooManyRedirects;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return TFailureCause::ConnectionClosed;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FILESIZE_EXCEEDED:
        return TFailureCause::BadAnswer;
    case CURLE_URL_MALFORMAT:
        return TFailureCause::InvalidLink;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Over a connection it is an answer without a status line (taken for HTTP/0.9), or a
        // redirect to a scheme we do not follow; without one, a link we do not request.
        if (!result.connected)
            return TFailureCause::InvalidLink;
        return result.status >= 300 && result.status < 400 ? TFailureCause::Other : TFailureCause::BadAnswer;
    default:
        break;
    }
    return TFailureCause::Other;
}

} // namespace bvlc
