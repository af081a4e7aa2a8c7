#pragma once

#include "core/check/link_item.h"

#include <cstdint>
#include <string>

namespace bvlc::test {

// A row as intake makes it, with the result of an earlier run.
inline LinkItem testRow(std::string link, std::int32_t result = 0) {
    LinkItem item;
    item.link = std::move(link);
    item.result = result;
    return item;
}

} // namespace bvlc::test
