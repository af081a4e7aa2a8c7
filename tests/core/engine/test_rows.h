#pragma once

#include "core/check/link_item.h"

#include <cstdint>
#include <string>

namespace bvlc::test {

// A row as intake makes it, with the result of an earlier run.
inline TLinkItem Row(std::string link, std::int32_t result = 0) {
    TLinkItem item;
    item.Link = std::move(link);
    item.Result = result;
    return item;
}

} // namespace bvlc::test
