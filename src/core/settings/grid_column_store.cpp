#include "core/settings/grid_column_store.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

#include <string>

namespace bvlc {

namespace {

// Wider than any screen: a larger stored width is damage, not a choice.
constexpr std::int32_t LargestWidth = 20000;

std::string valueName(std::string_view column, std::string_view what) {
    return "GridColumn_" + std::string(column) + "_" + std::string(what);
}

} // namespace

GridColumnLook readGridColumnLook(std::string_view column) {
    GridColumnLook look;
    if (const auto width = regReadDword(reg::PositionsKey, valueName(column, "Width"));
        width && *width > 0 && *width <= LargestWidth)
        look.width = width;
    look.hidden = regReadBool(reg::PositionsKey, valueName(column, "Hidden"));
    if (const auto sort = regReadDword(reg::PositionsKey, valueName(column, "Sort"));
        sort == static_cast<std::int32_t>(ColumnSort::Ascending) ||
        sort == static_cast<std::int32_t>(ColumnSort::Descending))
        look.sort = static_cast<ColumnSort>(*sort);
    return look;
}

// Each write is a transaction of its own: only what changed is written, so that closing the
// window stays quick.
void writeGridColumnLook(std::string_view column, const GridColumnLook& look) {
    const GridColumnLook stored = readGridColumnLook(column);
    if (look.width && look.width != stored.width)
        regWriteInteger(reg::PositionsKey, valueName(column, "Width"), *look.width);
    if (look.hidden != stored.hidden)
        regWriteBool(reg::PositionsKey, valueName(column, "Hidden"), look.hidden);
    if (look.sort != stored.sort)
        regWriteInteger(reg::PositionsKey, valueName(column, "Sort"), static_cast<std::int32_t>(look.sort));
}

} // namespace bvlc
