#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// Every value under the Settings key, with its storage form, default and range, in one place.
// Readers and writers go through the typed accessors below, never through the value names.
namespace bvlc {

// How a value is kept in the settings store (the Windows value type it stands in for).
enum class SettingForm { Dword, BoolDword, String };

struct IntegerSetting {
    std::string_view name;
    std::int32_t defaultValue;
    std::int32_t minimum = std::numeric_limits<std::int32_t>::min();
    std::int32_t maximum = std::numeric_limits<std::int32_t>::max();
    static constexpr SettingForm Form = SettingForm::Dword;

    constexpr bool inRange(std::int32_t value) const { return value >= minimum && value <= maximum; }
};

struct BoolSetting {
    std::string_view name;
    bool defaultValue;
    static constexpr SettingForm Form = SettingForm::BoolDword;
};

struct StringSetting {
    std::string_view name;
    std::string_view defaultValue;
    static constexpr SettingForm Form = SettingForm::String;
};

namespace setting {
// Probe time-out in seconds.
inline constexpr IntegerSetting CheckTimeout{"CheckTimeout", 10, 1, 30};
// Links probed at once, and at once on one host.
inline constexpr IntegerSetting CheckJobs{"CheckJobs", 8, 1, 50};
inline constexpr IntegerSetting CheckPerHost{"CheckPerHost", 4, 1, 50};
// Seconds a run waits for a throttling host's links together, counted from its first rate limit.
inline constexpr IntegerSetting CheckMaxWait{"CheckMaxWait", 120, 0, 3600};
// Asks after a transient failure (reset connection, 502, …), beyond the first.
inline constexpr IntegerSetting CheckRetries{"CheckRetries", 2, 0, 5};
// Seconds between two requests to one host.
inline constexpr IntegerSetting CheckHostPause{"CheckHostPause", 0, 0, 10};
// Windows primary language id of the interface; see InterfaceLanguage.
inline constexpr IntegerSetting LanguageId{"LanguageID", 9};
// Day number (days since 1899-12-30) of the first start.
inline constexpr IntegerSetting InstallDate{"InstallDate", 0};
inline constexpr BoolSetting FollowDarkMode{"FollowDarkMode", true};
inline constexpr BoolSetting ForceDarkMode{"ForceDarkMode", false};
inline constexpr BoolSetting NoLogFile{"NoLogFile", false};
// The grid scrolls along with the row a check run turns to.
inline constexpr BoolSetting FollowCheckedRow{"FollowCheckedRow", false};
inline constexpr BoolSetting ShowToolbar{"ShowToolbar", true};
// View → Link story: the pane under the grid that tells the current row's story.
inline constexpr BoolSetting ShowLinkStory{"ShowLinkStory", true};
// Text with web links copied in another program is added as it is copied (Settings → Watch the clipboard).
inline constexpr BoolSetting WatchClipboard{"WatchClipboard", false};
// Check again → Links not checked for … days: the number the dialog last took.
inline constexpr IntegerSetting RecheckDays{"RecheckDays", 7, 1, 3650};
// Closing the window while a list has a schedule: 0 not asked yet, 1 the program stays in the
// tray so that the schedules go on, 2 it ends (see tray_closing.h).
inline constexpr IntegerSetting CloseToTray{"CloseToTray", 0, 0, 2};
// A redirect from a public address into the local network (loopback, private, link-local) is
// refused; links given directly into it are checked all the same.
inline constexpr BoolSetting NoLocalNetworkRedirects{"NoLocalNetworkRedirects", true};
// The proxy the window's checks, the update download and bvlc-check go through (see
// proxy_setting.h): 0 the system's, 1 none, 2 HTTP, 3 SOCKS5. Its password is never stored here.
inline constexpr IntegerSetting ProxyMode{"ProxyMode", 0, 0, 3};
inline constexpr StringSetting ProxyHost{"ProxyHost", ""};
inline constexpr IntegerSetting ProxyPort{"ProxyPort", 8080, 1, 65535};
inline constexpr StringSetting ProxyUser{"ProxyUser", ""};
} // namespace setting

// The stored value pulled into the range, so that what a field shows is what is used; the
// default when it is missing or stored in another form.
std::int32_t readSetting(const IntegerSetting& setting);
bool readSetting(const BoolSetting& setting);
std::string readSetting(const StringSetting& setting);

// Values outside the range are pulled into it before they are stored.
bool writeSetting(const IntegerSetting& setting, std::int32_t value);
bool writeSetting(const BoolSetting& setting, bool value);
bool writeSetting(const StringSetting& setting, std::string_view value);

// Removes the stored value; readers see the default again.
bool deleteSetting(const IntegerSetting& setting);
bool deleteSetting(const BoolSetting& setting);

// Whether a value of the setting's storage form is stored, whatever its value.
bool isSettingStored(const IntegerSetting& setting);
bool isSettingStored(const BoolSetting& setting);

} // namespace bvlc
