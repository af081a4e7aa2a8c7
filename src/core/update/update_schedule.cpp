#include "core/update/update_schedule.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

namespace bvlc {

bool IsAnnouncementDue(std::uint32_t newVersion, std::uint32_t appVersion, const TAnnouncementMemory& memory,
                       double now) {
    if (newVersion <= appVersion) {
        return false;
    }
    const bool weekPassed = WholeDay(memory.lastShown) < WholeDay(now - kAnnouncementRepeatDays);
    return weekPassed || memory.lastRelease != AnnouncedRelease(newVersion);
}

TPictureDecision DecidePicture(std::uint64_t flags, double pictureScheduledAt, double now) {
    if ((flags & kPictureEnabledBit) == 0) {
        return {};
    }
    const auto days = static_cast<double>(flags & kPictureDaysMask);
    if (!(WholeDay(pictureScheduledAt) < WholeDay(now - days))) {
        return {};
    }
    return {pictureScheduledAt > 0 ? PictureStep::ShowAndRecord : PictureStep::RecordDateOnly, now};
}

TAnnouncementMemory ReadAnnouncementMemory() {
    return {RegReadFloat(reg::LastKey, "UpdateInfo"), RegReadInteger(reg::LastKey, "UpdateInfoVersion")};
}

void RememberAnnouncement(std::uint32_t version, double now) {
    RegWriteFloat(reg::LastKey, "UpdateInfo", now);
    RegWriteInteger(reg::LastKey, "UpdateInfoVersion", AnnouncedRelease(version));
}

} // namespace bvlc
