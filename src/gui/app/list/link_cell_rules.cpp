#include "gui/app/list/link_cell_rules.h"

#include "gui/app/list/image_lists.h"

namespace bvlc {

int statusIconOf(LinkVerdict verdict) {
    switch (verdict) {
    case LinkVerdict::Ok:
        return status_icon::Ok;
    case LinkVerdict::Dead:
        return status_icon::Dead;
    case LinkVerdict::ServerError:
        return status_icon::ServerError;
    case LinkVerdict::TimedOut:
        return status_icon::TimedOut;
    case LinkVerdict::TryLater:
        return status_icon::TryLater;
    case LinkVerdict::Unchecked:
        return status_icon::None;
    default: // an unknown status, and any verdict without a picture of its own
        return status_icon::Unknown;
    }
}

int probeIconOf(int frame) {
    return frame >= 0 ? status_icon::FirstPing + frame % status_icon::PingFrames : status_icon::None;
}

int hostIconIndex(const LinkItem& item, bool darkStyle) {
    if (!item.supported && item.unsupported)
        return host_icon::Unsupported;
    const int mark = item.supported ? host_icon::Supported : host_icon::Unknown;
    if (linkVerdict(item) != LinkVerdict::Ok)
        return mark;
    return mark + (darkStyle ? host_icon::BrightOffset : host_icon::DarkOffset);
}

LinkTextLook linkTextLookOf(const LinkItem& item) {
    if (item.result == link_status::Unchecked)
        return LinkTextLook::Unchanged;
    // Nothing can be told on an unsupported host: its link keeps its look whatever came back.
    if (item.unsupported)
        return LinkTextLook::Unchanged;
    return linkVerdict(item) == LinkVerdict::Ok ? LinkTextLook::Bold : LinkTextLook::Grey;
}

HostHint hostHintOf(const LinkItem& item) {
    if (item.supported)
        return HostHint::Supported;
    return item.unsupported ? HostHint::Unsupported : HostHint::Unknown;
}

} // namespace bvlc
