#pragma once

#include "core/check/link_item.h"
#include "core/intake/host_support.h"
#include "core/intake/link_index.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace bvlc {

// Appends every new web link of text to list as an unchecked row, in the order of the lines:
// each line is trimmed, kept only when it starts with http:// or https:// (any letter case),
// and skipped when the list already holds exactly that link. index must hold the list's links
// on entry and is kept in step. Returns how many rows were appended.
std::size_t AddLinksFromText(std::vector<TLinkItem>& list, TLinkIndex& index, std::string_view text,
                             const HostClassifier& classify);

} // namespace bvlc
