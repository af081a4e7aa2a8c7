#include "core/settings/window_placement_store.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

#include <string_view>

namespace bvlc {

namespace {

constexpr std::string_view TopValue = "MainForm_Top";
constexpr std::string_view LeftValue = "MainForm_Left";
constexpr std::string_view HeightValue = "MainForm_Height";
constexpr std::string_view WidthValue = "MainForm_Width";
constexpr std::string_view MaximizedValue = "MainForm_Maximized";
constexpr std::string_view MonitorValue = "MainForm_Monitor";
constexpr std::string_view PrimaryMonitorValue = "PrimaryMonitor";

void WriteOptionalInteger(std::string_view name, const std::optional<std::int32_t>& value) {
    if (value)
        RegWriteInteger(reg::PositionsKey, name, *value);
}

} // namespace

StoredWindowPlacement ReadWindowPlacement() {
    StoredWindowPlacement stored;
    stored.top = RegReadDword(reg::PositionsKey, TopValue);
    stored.left = RegReadDword(reg::PositionsKey, LeftValue);
    stored.height = RegReadDword(reg::PositionsKey, HeightValue);
    stored.width = RegReadDword(reg::PositionsKey, WidthValue);
    stored.maximized = RegReadBool(reg::PositionsKey, MaximizedValue);
    return stored;
}

void WriteWindowPlacement(const WindowPlacementToSave& placement) {
    if (!placement.minimized && !placement.maximized) {
        RegWriteInteger(reg::PositionsKey, TopValue, placement.normalBounds.top);
        RegWriteInteger(reg::PositionsKey, LeftValue, placement.normalBounds.left);
        RegWriteInteger(reg::PositionsKey, HeightValue, placement.normalBounds.height);
        RegWriteInteger(reg::PositionsKey, WidthValue, placement.normalBounds.width);
    }
    RegWriteBool(reg::PositionsKey, MaximizedValue, placement.maximized);
    WriteOptionalInteger(MonitorValue, placement.monitor);
    WriteOptionalInteger(PrimaryMonitorValue, placement.primaryMonitor);
}

} // namespace bvlc
