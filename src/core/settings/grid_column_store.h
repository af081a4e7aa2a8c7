#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The link grid's column widths and hidden columns under the Positions key, beside the window's
// placement. Columns are named, not numbered, so that a column added later, or moved, never takes
// another one's width: a column never stored is shown at the width the grid gives it.
namespace bvlc {

// The grid's rows sorted by this column, the values as stored.
enum class ColumnSort : std::int32_t { None = 0, Ascending = 1, Descending = 2 };

struct GridColumnLook {
    std::optional<std::int32_t> width; // pixels; empty when never stored
    bool hidden = false;
    ColumnSort sort = ColumnSort::None; // at most one column's is not None

    friend bool operator==(const GridColumnLook&, const GridColumnLook&) = default;
};

// `column` is a stable name of letters and digits ("Status").
GridColumnLook readGridColumnLook(std::string_view column);
void writeGridColumnLook(std::string_view column, const GridColumnLook& look);

// Moves the look kept under `former` to `column` when nothing is kept under `column` yet, so that a
// renamed column keeps its look; a look already kept under `column` wins and `former` is left as it is.
void adoptGridColumnLook(std::string_view former, std::string_view column);

} // namespace bvlc
