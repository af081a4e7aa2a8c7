/*
 * Loads and saves the main window's placement as separate values under the Positions key. Reading
 * collects them into a StoredWindowPlacement without judging them; merging with designed bounds
 * and fitting to the desktop are left to the functions in window_placement.h.
 */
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

// An unknown number is skipped rather than written as zero, so a value stored earlier stays in
// place.
void writeOptionalInteger(std::string_view name, const std::optional<std::int32_t>& value) {
    if (value)
        regWriteInteger(reg::PositionsKey, name, *value);
}

} // namespace

StoredWindowPlacement readWindowPlacement() {
    StoredWindowPlacement stored;
    // Each bound is read on its own, so one may be empty while the others are set;
    // mergeStoredBounds then fills just that one.
    stored.top = regReadDword(reg::PositionsKey, TopValue);
    stored.left = regReadDword(reg::PositionsKey, LeftValue);
    stored.height = regReadDword(reg::PositionsKey, HeightValue);
    stored.width = regReadDword(reg::PositionsKey, WidthValue);
    stored.maximized = regReadBool(reg::PositionsKey, MaximizedValue);
    return stored;
}

void writeWindowPlacement(const WindowPlacementToSave& placement) {
    // Closing while maximized or minimized leaves the last stored normal bounds untouched, so
    // un-maximizing after a later start can still use them.
    if (!placement.minimized && !placement.maximized) {
        regWriteInteger(reg::PositionsKey, TopValue, placement.normalBounds.top);
        regWriteInteger(reg::PositionsKey, LeftValue, placement.normalBounds.left);
        regWriteInteger(reg::PositionsKey, HeightValue, placement.normalBounds.height);
        regWriteInteger(reg::PositionsKey, WidthValue, placement.normalBounds.width);
    }
    // Written in every state, so that a window saved in its normal state clears an earlier true.
    regWriteBool(reg::PositionsKey, MaximizedValue, placement.maximized);
    writeOptionalInteger(MonitorValue, placement.monitor);
    writeOptionalInteger(PrimaryMonitorValue, placement.primaryMonitor);
}

} // namespace bvlc
