#include "gui/app/link_cell_rules.h"

#include "gui/app/image_lists.h"

namespace bvlc {

int StatusIconOf(TLinkVerdict verdict) {
    switch (verdict) {
    case TLinkVerdict::Ok:
        return status_icon::Ok;
    case TLinkVerdict::Dead:
        return status_icon::Dead;
    case TLinkVerdict::ServerError:
        return status_icon::ServerError;
    case TLinkVerdict::TimedOut:
        return status_icon::TimedOut;
    case TLinkVerdict::TryLater:
        return status_icon::TryLater;
    case TLinkVerdict::Unchecked:
        return status_icon::None;
    default: // an unknown status, and any verdict without a picture of its own
        return status_icon::Unknown;
    }
}

int ProbeIconOf(int frame) {
    return frame >= 0 ? status_icon::FirstPing + frame % status_icon::PingFrames : status_icon::None;
}

int HostIconIndex(const TLinkItem& item, bool darkStyle) {
    if (!item.Supported && item.Unsupported)
        return host_icon::Unsupported;
    const int mark = item.Supported ? host_icon::Supported : host_icon::Unknown;
    if (LinkVerdict(item) != TLinkVerdict::Ok)
        return mark;
    return mark + (darkStyle ? host_icon::BrightOffset : host_icon::DarkOffset);
}

LinkTextLook LinkTextLookOf(const TLinkItem& item) {
    if (item.Result == link_status::Unchecked)
        return LinkTextLook::Unchanged;
    // Nothing can be told on an unsupported host: its link keeps its look whatever came back.
    if (item.Unsupported)
        return LinkTextLook::Unchanged;
    return LinkVerdict(item) == TLinkVerdict::Ok ? LinkTextLook::Bold : LinkTextLook::Grey;
}

HostHint HostHintOf(const TLinkItem& item) {
    if (item.Supported)
        return HostHint::Supported;
    return item.Unsupported ? HostHint::Unsupported : HostHint::Unknown;
}

} // namespace bvlc
