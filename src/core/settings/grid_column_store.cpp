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

constexpr std::string_view Parts[] = {"Width", "Hidden", "Sort"};

bool anyKept(std::string_view column) {
    for (std::string_view part : Parts)
        if (regValueExists(reg::PositionsKey, valueName(column, part)))
            return true;
    return false;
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

void adoptGridColumnLook(std::string_view former, std::string_view column) {
    if (former == column || anyKept(column) || !anyKept(former))
        return;
    writeGridColumnLook(column, readGridColumnLook(former));
    if (!anyKept(column) && readGridColumnLook(former) != GridColumnLook{})
        return; // not written: the former look stays, to be read again next time
    for (std::string_view part : Parts)
        regDeleteValue(reg::PositionsKey, valueName(former, part));
}

} // namespace bvlc
