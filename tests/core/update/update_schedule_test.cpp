#include "core/update/update_schedule.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

constexpr double kDayD = 45658.0;          // 1 January 2025
constexpr double kMorning = 0.3;           // 07:12
constexpr double kEvening = 0.9;           // 21:36
constexpr std::uint32_t kApp = 0x01020304; // 1.2.3 build 4

TEST(UpdateAnnouncement, NewerVersionsOnlyFullThirtyTwoBitCompare) {
    const TAnnouncementMemory never;
    const double now = kDayD + kMorning;
    EXPECT_FALSE(IsAnnouncementDue(kApp, kApp, never, now));
    EXPECT_FALSE(IsAnnouncementDue(0x01020303, kApp, never, now));
    EXPECT_FALSE(IsAnnouncementDue(0, kApp, never, now));         // nothing read
    EXPECT_TRUE(IsAnnouncementDue(0x01020305, kApp, never, now)); // build number alone
    EXPECT_TRUE(IsAnnouncementDue(0xFF000000, kApp, never, now)); // unsigned: top bit set is newest
    EXPECT_FALSE(IsAnnouncementDue(0x80000000, 0xFF000000, never, now));
}

TEST(UpdateAnnouncement, SameReleaseComesBackFromTheEighthDay) {
    const std::uint32_t newer = 0x01030000;
    const TAnnouncementMemory shownOnD{kDayD + kEvening, AnnouncedRelease(newer)};
    for (int day = 0; day <= 7; ++day) {
        EXPECT_FALSE(IsAnnouncementDue(newer, kApp, shownOnD, kDayD + day + kEvening)) << "D+" << day;
        EXPECT_FALSE(IsAnnouncementDue(newer, kApp, shownOnD, kDayD + day + kMorning)) << "D+" << day;
    }
    EXPECT_TRUE(IsAnnouncementDue(newer, kApp, shownOnD, kDayD + 8 + kMorning));
}

TEST(UpdateAnnouncement, OtherReleaseIsAnnouncedAtOnceButNotAnotherBuild) {
    const TAnnouncementMemory shown{kDayD, AnnouncedRelease(0x01020305)};
    EXPECT_FALSE(IsAnnouncementDue(0x01020306, kApp, shown, kDayD + 1)); // 1.2.3 build 6
    EXPECT_TRUE(IsAnnouncementDue(0x01020400, kApp, shown, kDayD + 1));  // 1.2.4
}

TEST(UpdateAnnouncement, MemoryLivesInTheLastKey) {
    test::TempEnvironment env;
    EXPECT_EQ(ReadAnnouncementMemory().lastShown, 0.0);
    EXPECT_EQ(ReadAnnouncementMemory().lastRelease, 0);
    RememberAnnouncement(0x01020305, kDayD + kEvening);
    const auto memory = ReadAnnouncementMemory();
    EXPECT_DOUBLE_EQ(memory.lastShown, kDayD + kEvening);
    EXPECT_EQ(memory.lastRelease, 0x010203);
    // Shown today: another build of the release is quiet, the next release is not.
    EXPECT_FALSE(IsAnnouncementDue(0x01020306, kApp, memory, kDayD + kEvening + 0.01));
    EXPECT_TRUE(IsAnnouncementDue(0x02000000, kApp, memory, kDayD + kEvening + 0.01));
}

TEST(PictureSchedule, BitSevenClearNeverShowsAndKeepsTheScheduledDate) {
    for (std::uint64_t flags : {0x00ull, 0x05ull, 0x7Full, 0xFF00ull}) {
        for (double pictureScheduledAt : {0.0, kDayD - 300}) {
            const auto decision = DecidePicture(flags, pictureScheduledAt, kDayD + kMorning);
            EXPECT_EQ(decision.step, PictureStep::Drop) << flags;
            EXPECT_FALSE(decision.newPictureScheduledAt.has_value()) << flags;
        }
    }
}

TEST(PictureSchedule, FirstDueOnlyRecordsTheDate) {
    const auto decision = DecidePicture(0x83, 0.0, kDayD + kMorning); // enabled, every 3 days
    EXPECT_EQ(decision.step, PictureStep::RecordDateOnly);
    ASSERT_TRUE(decision.newPictureScheduledAt.has_value());
    EXPECT_DOUBLE_EQ(*decision.newPictureScheduledAt, kDayD + kMorning);
}

TEST(PictureSchedule, DueAgainOnDayDPlusDaysPlusOne) {
    struct Case {
        std::uint64_t days;
        int firstDueDay; // counted from the recorded day D
    };
    for (const auto [days, firstDueDay] : {Case{3, 4}, Case{0, 1}, Case{7, 8}, Case{127, 128}}) {
        const double pictureScheduledAt = kDayD + kEvening;
        for (int day = 0; day < firstDueDay; ++day) {
            EXPECT_EQ(DecidePicture(0x80 | days, pictureScheduledAt, kDayD + day + kEvening + 0.05).step,
                      PictureStep::Drop)
                << "days " << days << " D+" << day;
        }
        const auto due = DecidePicture(0x80 | days, pictureScheduledAt, kDayD + firstDueDay + kMorning);
        EXPECT_EQ(due.step, PictureStep::ShowAndRecord) << "days " << days;
        EXPECT_DOUBLE_EQ(due.newPictureScheduledAt.value_or(0), kDayD + firstDueDay + kMorning);
    }
}

TEST(PictureSchedule, ThreeDaysFromAnUnsetDateShowsOnTheFourthDayAfter) {
    const double firstStart = kDayD + kMorning;
    const auto first = DecidePicture(0x83, 0.0, firstStart);
    ASSERT_EQ(first.step, PictureStep::RecordDateOnly);
    const double pictureScheduledAt = first.newPictureScheduledAt.value();
    EXPECT_EQ(DecidePicture(0x83, pictureScheduledAt, kDayD + 3 + kEvening).step, PictureStep::Drop);
    EXPECT_EQ(DecidePicture(0x83, pictureScheduledAt, kDayD + 4 + kMorning).step, PictureStep::ShowAndRecord);
}

} // namespace
} // namespace bvlc
