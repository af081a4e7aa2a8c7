/*
 * Checks the rules that decide when an update is announced and when its picture is shown. Both
 * take the remembered date and the current time as day numbers and count calendar days, so the
 * hour of a start does not matter. An announcement also depends on the version and the release
 * last shown; a picture depends on the flags, where bit 7 enables it and the low seven bits give
 * the interval in days.
 */
#include "core/update/update_schedule.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

constexpr double DayD = 45658.0;          // 1 January 2025
constexpr double Morning = 0.3;           // 07:12
constexpr double Evening = 0.9;           // 21:36
constexpr std::uint32_t App = 0x01020304; // 1.2.3 build 4

TEST(UpdateAnnouncement, NewerVersionsOnlyFullThirtyTwoBitCompare) {
    // Default memory means that no announcement has been shown, so the version comparison alone
    // decides.
    const AnnouncementMemory never;
    const double now = DayD + Morning;
    EXPECT_FALSE(isAnnouncementDue(App, App, never, now));
    EXPECT_FALSE(isAnnouncementDue(0x01020303, App, never, now));
    EXPECT_FALSE(isAnnouncementDue(0, App, never, now));         // nothing read
    EXPECT_TRUE(isAnnouncementDue(0x01020305, App, never, now)); // build number alone
    EXPECT_TRUE(isAnnouncementDue(0xFF000000, App, never, now)); // unsigned: top bit set is newest
    // The offered version has its top bit set as well, but is below the installed one when
    // compared as unsigned.
    EXPECT_FALSE(isAnnouncementDue(0x80000000, 0xFF000000, never, now));
}

TEST(UpdateAnnouncement, SameReleaseComesBackFromTheEighthDay) {
    const std::uint32_t newer = 0x01030000;
    const AnnouncementMemory shownOnD{DayD + Evening, announcedRelease(newer)};
    for (int day = 0; day <= 7; ++day) {
        EXPECT_FALSE(isAnnouncementDue(newer, App, shownOnD, DayD + day + Evening)) << "D+" << day;
        EXPECT_FALSE(isAnnouncementDue(newer, App, shownOnD, DayD + day + Morning)) << "D+" << day;
    }
    // Only 7.4 days after the showing (D+0.9 to D+8.3), but the eighth calendar day, so it is due.
    EXPECT_TRUE(isAnnouncementDue(newer, App, shownOnD, DayD + 8 + Morning));
}

TEST(UpdateAnnouncement, OtherReleaseIsAnnouncedAtOnceButNotAnotherBuild) {
    // The release is the version without its lowest byte: 0x01020305 and 0x01020306 both give
    // 0x010203, while 0x01020400 gives 0x010204.
    const AnnouncementMemory shown{DayD, announcedRelease(0x01020305)};
    EXPECT_FALSE(isAnnouncementDue(0x01020306, App, shown, DayD + 1)); // 1.2.3 build 6
    EXPECT_TRUE(isAnnouncementDue(0x01020400, App, shown, DayD + 1));  // 1.2.4
}

TEST(UpdateAnnouncement, MemoryLivesInTheLastKey) {
    test::TempEnvironment env;
    // In a fresh environment both values read as zero, which stands for never shown.
    EXPECT_EQ(readAnnouncementMemory().lastShown, 0.0);
    EXPECT_EQ(readAnnouncementMemory().lastRelease, 0);
    rememberAnnouncement(0x01020305, DayD + Evening);
    const auto memory = readAnnouncementMemory();
    EXPECT_DOUBLE_EQ(memory.lastShown, DayD + Evening);
    EXPECT_EQ(memory.lastRelease, 0x010203);
    // Shown today: another build of the release is quiet, the next release is not.
    EXPECT_FALSE(isAnnouncementDue(0x01020306, App, memory, DayD + Evening + 0.01));
    EXPECT_TRUE(isAnnouncementDue(0x02000000, App, memory, DayD + Evening + 0.01));
}

TEST(PictureSchedule, BitSevenClearNeverShowsAndKeepsTheScheduledDate) {
    // 0xFF00 has higher bits set but bit 7 clear, so it must not enable the picture.
    for (std::uint64_t flags : {0x00ull, 0x05ull, 0x7Full, 0xFF00ull}) {
        for (double pictureScheduledAt : {0.0, DayD - 300}) {
            const auto decision = decidePicture(flags, pictureScheduledAt, DayD + Morning);
            EXPECT_EQ(decision.step, PictureStep::Drop) << flags;
            EXPECT_FALSE(decision.newPictureScheduledAt.has_value()) << flags;
        }
    }
}

TEST(PictureSchedule, FirstDueOnlyRecordsTheDate) {
    // A date of 0.0 means none is recorded yet: the first start stores the current time, and the
    // interval runs from there.
    const auto decision = decidePicture(0x83, 0.0, DayD + Morning); // enabled, every 3 days
    EXPECT_EQ(decision.step, PictureStep::RecordDateOnly);
    ASSERT_TRUE(decision.newPictureScheduledAt.has_value());
    EXPECT_DOUBLE_EQ(*decision.newPictureScheduledAt, DayD + Morning);
}

TEST(PictureSchedule, DueAgainOnDayDPlusDaysPlusOne) {
    struct Case {
        std::uint64_t days;
        int firstDueDay; // counted from the recorded day D
    };
    // The interval must have passed in full, so the first due day is days + 1; even an interval of
    // 0 waits for the next day. 127 is the largest value seven bits can hold.
    for (const auto [days, firstDueDay] : {Case{3, 4}, Case{0, 1}, Case{7, 8}, Case{127, 128}}) {
        const double pictureScheduledAt = DayD + Evening;
        for (int day = 0; day < firstDueDay; ++day) {
            // The time is D + day + 0.95, late on the same calendar day. With 3 days, D+3 is
            // already 3.05 days after the record and still too early.
            EXPECT_EQ(decidePicture(0x80 | days, pictureScheduledAt, DayD + day + Evening + 0.05).step,
                      PictureStep::Drop)
                << "days " << days << " D+" << day;
        }
        // For 3 days this is D+4.3, just 3.4 days after the record at D+0.9, yet due because the
        // fourth calendar day has begun.
        const auto due = decidePicture(0x80 | days, pictureScheduledAt, DayD + firstDueDay + Morning);
        EXPECT_EQ(due.step, PictureStep::ShowAndRecord) << "days " << days;
        EXPECT_DOUBLE_EQ(due.newPictureScheduledAt.value_or(0), DayD + firstDueDay + Morning);
    }
}

TEST(PictureSchedule, ThreeDaysFromAnUnsetDateShowsOnTheFourthDayAfter) {
    const double firstStart = DayD + Morning;
    const auto first = decidePicture(0x83, 0.0, firstStart);
    ASSERT_EQ(first.step, PictureStep::RecordDateOnly);
    const double pictureScheduledAt = first.newPictureScheduledAt.value();
    // 3.6 days have passed since D+0.3, more than the interval, but it is still the third calendar
    // day.
    EXPECT_EQ(decidePicture(0x83, pictureScheduledAt, DayD + 3 + Evening).step, PictureStep::Drop);
    EXPECT_EQ(decidePicture(0x83, pictureScheduledAt, DayD + 4 + Morning).step, PictureStep::ShowAndRecord);
}

} // namespace
} // namespace bvlc
