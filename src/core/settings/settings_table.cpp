#include "core/settings/settings_table.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

#include <algorithm>

namespace bvlc {

std::int32_t readSetting(const IntegerSetting& setting) {
    const auto stored = regReadDword(reg::SettingsKey, setting.name);
    return stored ? std::clamp(*stored, setting.minimum, setting.maximum) : setting.defaultValue;
}

bool readSetting(const BoolSetting& setting) {
    const auto stored = regReadDword(reg::SettingsKey, setting.name);
    return stored ? *stored != 0 : setting.defaultValue;
}

std::string readSetting(const StringSetting& setting) {
    return regReadString(reg::SettingsKey, setting.name).value_or(std::string(setting.defaultValue));
}

bool writeSetting(const IntegerSetting& setting, std::int32_t value) {
    return regWriteInteger(reg::SettingsKey, setting.name,
                           std::clamp(value, setting.minimum, setting.maximum));
}

bool writeSetting(const BoolSetting& setting, bool value) {
    return regWriteBool(reg::SettingsKey, setting.name, value);
}

bool writeSetting(const StringSetting& setting, std::string_view value) {
    return regWriteString(reg::SettingsKey, setting.name, value);
}

bool deleteSetting(const IntegerSetting& setting) {
    return regDeleteValue(reg::SettingsKey, setting.name);
}

bool deleteSetting(const BoolSetting& setting) {
    return regDeleteValue(reg::SettingsKey, setting.name);
}

bool isSettingStored(const IntegerSetting& setting) {
    return regReadDword(reg::SettingsKey, setting.name).has_value();
}

bool isSettingStored(const BoolSetting& setting) {
    return regReadDword(reg::SettingsKey, setting.name).has_value();
}

} // namespace bvlc
