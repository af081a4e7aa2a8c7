#pragma once

#include "core/check/link_item.h"
#include "core/check/verdict/link_verdict.h"

// How a row of the link grid looks: which icons, which font. The verdict comes from the core, so
// the grid, the status bar and bvlc-check judge a row alike; only its pictures are decided here.
namespace bvlc {

// Index into the link-status icons for a verdict, or status_icon::None.
int statusIconOf(LinkVerdict verdict);
// The animation frame's icon for a row being probed.
int probeIconOf(int frame);
// Index into the host-support icons.
int hostIconIndex(const LinkItem& item, bool darkStyle);

enum class LinkTextLook { Unchanged, Bold, Grey };
LinkTextLook linkTextLookOf(const LinkItem& item);

enum class HostHint { Supported, Unsupported, Unknown };
HostHint hostHintOf(const LinkItem& item);

} // namespace bvlc
