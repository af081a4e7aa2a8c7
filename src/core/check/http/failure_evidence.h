#pragma once

#include "core/check/failure_cause.h"
#include "core/check/http/curl_transfer.h"

#include <string>
#include <string_view>

namespace bvlc {

// A failed request's evidence: the failure, where it happened and curl's own words where they add
// something ("connection refused by 127.0.0.1:1"). url is the address the request went to.
std::string failureEvidence(FailureCause cause, const TransferResult& result, std::string_view url);

} // namespace bvlc
