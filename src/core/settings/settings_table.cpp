#include "core/settings/settings_table.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

#include <algorithm>

namespace bvlc {

std::int32_t ReadSetting(const TIntegerSetting& setting) {
    const auto stored = RegReadDword(reg::SettingsKey, setting.name);
    return stored ? std::clamp(*stored, setting.minimum, setting.maximum) : setting.defaultValue;
}

bool ReadSetting(const TBoolSetting& setting) {
    const auto stored = RegReadDword(reg::SettingsKey, setting.name);
    return stored ? *stored != 0 : setting.defaultValue;
}

bool WriteSetting(const TIntegerSetting& setting, std::int32_t value) {
    return RegWriteInteger(reg::SettingsKey, setting.name,
                           std::clamp(value, setting.minimum, setting.maximum));
}

bool WriteSetting(const TBoolSetting& setting, bool value) {
    return RegWriteBool(reg::SettingsKey, setting.name, value);
}

bool DeleteSetting(const TIntegerSetting& setting) {
    return RegDeleteValue(reg::SettingsKey, setting.name);
}

bool DeleteSetting(const TBoolSetting& setting) {
    return RegDeleteValue(reg::SettingsKey, setting.name);
}

bool IsSettingStored(const TIntegerSetting& setting) {
    return RegReadDword(reg::SettingsKey, setting.name).has_value();
}

bool IsSettingStored(const TBoolSetting& setting) {
    return RegReadDword(reg::SettingsKey, setting.name).has_value();
}

} // namespace bvlc
