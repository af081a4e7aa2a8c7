/*
 * Holds the timing rules for announcements and the picture, plus the registry access for the
 * former. The two rules get the time and the remembered values as arguments and store nothing
 * themselves.
 */
#include "core/update/update_schedule.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

namespace bvlc {

bool isAnnouncementDue(std::uint32_t newVersion, std::uint32_t appVersion, const AnnouncementMemory& memory,
                       double now) {
    if (newVersion <= appVersion) {
        return false;
    }
    // Shown on day 100: on day 107 this tests 100 < 100, on day 108 100 < 101, which is due.
    const bool weekPassed = wholeDay(memory.lastShown) < wholeDay(now - AnnouncementRepeatDays);
    return weekPassed || memory.lastRelease != announcedRelease(newVersion);
}

PictureDecision decidePicture(std::uint64_t flags, double pictureScheduledAt, double now) {
    if ((flags & PictureEnabledBit) == 0) {
        return {};
    }
    const auto days = static_cast<double>(flags & PictureDaysMask);
    // The negated form also sends a NaN date here.
    if (!(wholeDay(pictureScheduledAt) < wholeDay(now - days))) {
        return {};
    }
    // A date of 0 means never scheduled, so the first due call only starts the interval.
    return {pictureScheduledAt > 0 ? PictureStep::ShowAndRecord : PictureStep::RecordDateOnly, now};
}

AnnouncementMemory readAnnouncementMemory() {
    return {regReadFloat(reg::LastKey, reg::last::UpdateInfo),
            regReadInteger(reg::LastKey, reg::last::UpdateInfoVersion)};
}

void rememberAnnouncement(std::uint32_t version, double now) {
    regWriteFloat(reg::LastKey, reg::last::UpdateInfo, now);
    regWriteInteger(reg::LastKey, reg::last::UpdateInfoVersion, announcedRelease(version));
}

} // namespace bvlc
