#include "core/settings/grid_column_store.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

#include <string>

namespace bvlc {

namespace {

// Wider than any screen: a larger stored width is damage, not a choice.
constexpr std::int32_t LargestWidth = 20000;

std::string ValueName(std::string_view column, std::string_view what) {
    return "GridColumn_" + std::string(column) + "_" + std::string(what);
}

} // namespace

GridColumnLook ReadGridColumnLook(std::string_view column) {
    GridColumnLook look;
    if (const auto width = RegReadDword(reg::PositionsKey, ValueName(column, "Width"));
        width && *width > 0 && *width <= LargestWidth)
        look.width = width;
    look.hidden = RegReadBool(reg::PositionsKey, ValueName(column, "Hidden"));
    return look;
}

// Each write is a transaction of its own: only what changed is written, so that closing the
// window stays quick.
void WriteGridColumnLook(std::string_view column, const GridColumnLook& look) {
    const GridColumnLook stored = ReadGridColumnLook(column);
    if (look.width && look.width != stored.width)
        RegWriteInteger(reg::PositionsKey, ValueName(column, "Width"), *look.width);
    if (look.hidden != stored.hidden)
        RegWriteBool(reg::PositionsKey, ValueName(column, "Hidden"), look.hidden);
}

} // namespace bvlc
