#pragma once

#include "core/check/link_item.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

namespace bvlc {

// A row as the results store's columns hold it, in the order its statements name them. Texts
// view the item (or the packed bytes) they were taken from, or fixed words.
using StoreColumns = std::tuple<std::int64_t, std::string_view, std::optional<std::int64_t>,
                                std::optional<std::int64_t>, std::int64_t, std::string_view, int,
                                std::string_view, std::string_view, std::string_view, std::string_view,
                                std::int64_t, std::string_view, std::string_view, std::optional<std::int64_t>,
                                std::optional<std::string_view>, std::optional<std::int64_t>, std::int64_t>;

// The link's column, whatever else the tuple holds.
inline std::string_view linkColumn(const StoreColumns& row) {
    return std::get<1>(row);
}

StoreColumns storeColumnsOf(std::int64_t position, const LinkItem& item);

// The words the `verdict` column holds for the row: what the output prints, or the word of a
// verdict that rules decided.
std::string_view storedVerdictWords(const LinkItem& item);

} // namespace bvlc
