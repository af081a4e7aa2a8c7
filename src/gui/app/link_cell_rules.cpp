#include "gui/app/link_cell_rules.h"

#include "gui/app/image_lists.h"

namespace bvlc {

bool IsResultOk(std::int32_t result) {
    return result >= 200 && result <= 299;
}

int StatusIconIndex(const TLinkItem& item, bool isProbedRow, std::int32_t scanningIconIndex) {
    const std::int32_t r = item.Result;
    if (item.Unsupported && r != 0 && !isProbedRow)
        return status_icon::Unknown;
    if (isProbedRow)
        return scanningIconIndex >= 0 ? status_icon::FirstPing + scanningIconIndex % status_icon::PingFrames
                                      : status_icon::None;
    if (IsResultOk(r))
        return status_icon::Ok;
    if (r >= 500 || r == link_status::NoResponse)
        return status_icon::ServerError;
    if (r >= 400)
        return status_icon::Dead;
    if (r < 0)
        return status_icon::TimedOut;
    return status_icon::None;
}

int HostIconIndex(const TLinkItem& item, bool darkStyle) {
    if (!item.Supported && item.Unsupported)
        return host_icon::Unsupported;
    const int mark = item.Supported ? host_icon::Supported : host_icon::Unknown;
    if (!IsResultOk(item.Result))
        return mark;
    return mark + (darkStyle ? host_icon::BrightOffset : host_icon::DarkOffset);
}

LinkTextLook LinkTextLookOf(const TLinkItem& item) {
    if (item.Result == link_status::Unchecked)
        return LinkTextLook::Unchanged;
    if (IsResultOk(item.Result))
        return item.Unsupported ? LinkTextLook::Unchanged : LinkTextLook::Bold;
    return LinkTextLook::Grey;
}

StatusHint StatusHintOf(std::int32_t result) {
    if (result == link_status::OpenFailed)
        return StatusHint::TimedOut;
    if (IsResultOk(result))
        return StatusHint::LinkIsOK;
    if (result >= 400 && result <= 499)
        return StatusHint::LinkIsDead;
    if (result >= 500 || result == link_status::NoResponse)
        return StatusHint::ServerError;
    return StatusHint::None;
}

HostHint HostHintOf(const TLinkItem& item) {
    if (item.Supported)
        return HostHint::Supported;
    return item.Unsupported ? HostHint::Unsupported : HostHint::Unknown;
}

} // namespace bvlc
