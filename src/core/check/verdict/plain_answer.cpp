#include "core/check/verdict/plain_answer.h"

namespace bvlc {

PlainAnswer plainAnswer(std::int32_t status) {
    switch (status) {
    case 401:
        return {LinkVerdict::Unavailable, "login-required"};
    case 403:
        return {LinkVerdict::Blocked, "access-refused"};
    case 451:
        return {LinkVerdict::Unavailable, "legal-reasons"};
    case 429:
        return {LinkVerdict::TryLater, {}};
    case 405:
    case 418:
    case 501:
        return {LinkVerdict::UnknownStatus, {}};
    default:
        break;
    }
    if (status >= 200 && status <= 299)
        return {LinkVerdict::Ok, {}};
    if (status >= 400 && status <= 499)
        return {LinkVerdict::Dead, {}};
    if (status >= 500 && status <= 599)
        return {LinkVerdict::ServerError, {}};
    return {LinkVerdict::UnknownStatus, {}};
}

} // namespace bvlc
