#pragma once

#include "core/check/curl_transfer.h"
#include "core/check/failure_cause.h"

namespace bvlc {

// Why a transfer gave no usable answer; None when it ended as planned (whatever its status).
FailureCause causeOfTransfer(const TransferResult& result);

} // namespace bvlc
