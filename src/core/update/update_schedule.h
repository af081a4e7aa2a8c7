#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

// When to announce a new version and when to show the promotional picture. Times are DateTime
// values (days since 1899-12-30, local time); only their whole-day parts are compared.
namespace bvlc {

// Bits 0 to 6 of the flags: days between two showings; bit 7: the picture is enabled.
inline constexpr std::uint64_t PictureDaysMask = 0x7F;
inline constexpr std::uint64_t PictureEnabledBit = 0x80;
// An announced release comes back from the eighth calendar day after it was shown.
inline constexpr int AnnouncementRepeatDays = 7;

// The day number of a DateTime. Kept a double: a damaged stored value (NaN, huge) must not
// overflow an integer; it simply never compares as an earlier day.
inline double wholeDay(double dateTime) {
    return std::trunc(dateTime);
}

// The release an announcement remembers: the packed version without its build number.
constexpr std::int32_t announcedRelease(std::uint32_t version) {
    return static_cast<std::int32_t>(version >> 8);
}

struct AnnouncementMemory {
    double lastShown = 0;         // "UpdateInfo"
    std::int32_t lastRelease = 0; // "UpdateInfoVersion"
};

bool isAnnouncementDue(std::uint32_t newVersion, std::uint32_t appVersion, const AnnouncementMemory& memory,
                       double now);

enum class PictureStep {
    Drop,           // no picture this start; the reader can go
    RecordDateOnly, // first time due: remember the date, show nothing
    ShowAndRecord,  // prepare the picture and remember the date
};

struct PictureDecision {
    PictureStep step = PictureStep::Drop;
    std::optional<double> newPictureScheduledAt; // the value to store in the data block, when it changes
};

PictureDecision decidePicture(std::uint64_t flags, double pictureScheduledAt, double now);

// The registry side of the announcement rule (Last key: "UpdateInfo", "UpdateInfoVersion").
AnnouncementMemory readAnnouncementMemory();
void rememberAnnouncement(std::uint32_t version, double now);

} // namespace bvlc
