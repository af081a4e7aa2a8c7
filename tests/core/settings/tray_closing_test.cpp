#include "core/settings/tray_closing.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

TEST(TrayClosing, TheWindowStaysInTheTrayOnlyWhenThereIsOneAndASchedule) {
    struct Case {
        const char* what;
        bool tray;
        bool scheduled;
        bool quitting;
        TrayClosing answer;
        CloseOutcome outcome;
    };
    const Case cases[] = {
        {"no tray", false, true, false, TrayClosing::StayInTray, CloseOutcome::Close},
        {"no schedule to keep", true, false, false, TrayClosing::StayInTray, CloseOutcome::Close},
        {"Quit always ends it", true, true, true, TrayClosing::StayInTray, CloseOutcome::Close},
        {"first time: ask", true, true, false, TrayClosing::NotAsked, CloseOutcome::Ask},
        {"answered stay", true, true, false, TrayClosing::StayInTray, CloseOutcome::HideToTray},
        {"answered quit", true, true, false, TrayClosing::Quit, CloseOutcome::Close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(closeOutcome(c.tray, c.scheduled, c.quitting, c.answer), c.outcome);
    }
}

} // namespace
} // namespace bvlc
