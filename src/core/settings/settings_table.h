#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

// Every value under the Settings key, with its storage form, default and range, in one place.
// Readers and writers go through the typed accessors below, never through the value names.
namespace bvlc {

// How a value is kept in the settings store (the Windows value type it stands in for).
enum class TSettingForm { Dword, BoolDword };

struct TIntegerSetting {
    std::string_view name;
    std::int32_t defaultValue;
    std::int32_t minimum = std::numeric_limits<std::int32_t>::min();
    std::int32_t maximum = std::numeric_limits<std::int32_t>::max();
    static constexpr TSettingForm form = TSettingForm::Dword;

    constexpr bool InRange(std::int32_t value) const { return value >= minimum && value <= maximum; }
};

struct TBoolSetting {
    std::string_view name;
    bool defaultValue;
    static constexpr TSettingForm form = TSettingForm::BoolDword;
};

namespace setting {
// Probe time-out in seconds.
inline constexpr TIntegerSetting CheckTimeout{"CheckTimeout", 10, 1, 30};
// Links probed at once, and at once on one host.
inline constexpr TIntegerSetting CheckJobs{"CheckJobs", 8, 1, 50};
inline constexpr TIntegerSetting CheckPerHost{"CheckPerHost", 4, 1, 50};
// Seconds a run waits for a throttling host, counted from a link's first rate limit.
inline constexpr TIntegerSetting CheckMaxWait{"CheckMaxWait", 120, 0, 3600};
// Asks after a transient failure (reset connection, 502, …), beyond the first.
inline constexpr TIntegerSetting CheckRetries{"CheckRetries", 2, 0, 5};
// Seconds between two requests to one host.
inline constexpr TIntegerSetting CheckHostPause{"CheckHostPause", 0, 0, 10};
// Windows primary language id of the interface; see TInterfaceLanguage.
inline constexpr TIntegerSetting LanguageId{"LanguageID", 9};
// Day number (days since 1899-12-30) of the first start.
inline constexpr TIntegerSetting InstallDate{"InstallDate", 0};
inline constexpr TBoolSetting FollowDarkMode{"FollowDarkMode", true};
inline constexpr TBoolSetting ForceDarkMode{"ForceDarkMode", false};
inline constexpr TBoolSetting NoLogFile{"NoLogFile", false};
// The grid scrolls along with the row a check run turns to.
inline constexpr TBoolSetting FollowCheckedRow{"FollowCheckedRow", false};
// Check again → Links not checked for … days: the number the dialog last took.
inline constexpr TIntegerSetting RecheckDays{"RecheckDays", 7, 1, 3650};
// A redirect from a public address into the local network (loopback, private, link-local) is
// refused; links given directly into it are checked all the same.
inline constexpr TBoolSetting NoLocalNetworkRedirects{"NoLocalNetworkRedirects", true};
} // namespace setting

// The stored value pulled into the range, so that what a field shows is what is used; the
// default when it is missing or stored in another form.
std::int32_t ReadSetting(const TIntegerSetting& setting);
bool ReadSetting(const TBoolSetting& setting);

// Values outside the range are pulled into it before they are stored.
bool WriteSetting(const TIntegerSetting& setting, std::int32_t value);
bool WriteSetting(const TBoolSetting& setting, bool value);

// Removes the stored value; readers see the default again.
bool DeleteSetting(const TIntegerSetting& setting);
bool DeleteSetting(const TBoolSetting& setting);

// Whether a value of the setting's storage form is stored, whatever its value.
bool IsSettingStored(const TIntegerSetting& setting);
bool IsSettingStored(const TBoolSetting& setting);

} // namespace bvlc
