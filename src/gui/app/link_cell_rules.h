#pragma once

#include "core/check/link_item.h"

#include <cstdint>

// How a row of the link grid looks: which icons, which font, which hint. Pure rules over a row,
// so the model, the painting and the tests share one definition.
namespace bvlc {

// The row being probed and the animation frame it shows; -1 when no row is probed.
struct TProbeFrame {
    std::int32_t ScanningIndex = -1;
    std::int32_t ScanningIconIndex = -1;
};

bool IsResultOk(std::int32_t result);

// Index into the link-status icons, or status_icon::None.
int StatusIconIndex(const TLinkItem& item, bool isProbedRow, std::int32_t scanningIconIndex);
// Index into the host-support icons.
int HostIconIndex(const TLinkItem& item, bool darkStyle);

enum class LinkTextLook { Unchanged, Bold, Grey };
LinkTextLook LinkTextLookOf(const TLinkItem& item);

enum class StatusHint { None, TimedOut, LinkIsOK, LinkIsDead, ServerError };
StatusHint StatusHintOf(std::int32_t result);

enum class HostHint { Supported, Unsupported, Unknown };
HostHint HostHintOf(const TLinkItem& item);

} // namespace bvlc
