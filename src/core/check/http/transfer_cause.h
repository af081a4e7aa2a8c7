#pragma once

#include "core/check/failure_cause.h"
#include "core/check/http/curl_transfer.h"

namespace bvlc {

// Why a transfer gave no usable answer; None when it ended as planned (whatever its status).
FailureCause causeOfTransfer(const TransferResult& result);

} // namespace bvlc
