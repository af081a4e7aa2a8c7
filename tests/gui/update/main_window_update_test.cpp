// The running program against a loopback server that announces a newer version with a picture.

#include "core/settings/data_block_store.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "core/settings/tdatetime.h"
#include "gui/app/list/link_status_bar.h"
#include "gui/app/window/main_window.h"
#include "gui/app/window/start_up.h"
#include "gui/support/accepted_licence.h"
#include "gui/support/url_capture.h"
#include "gui/ui/modal_helper.h"
#include "gui/ui/update_form.h"
#include "gui/ui/update_notifier.h"
#include "gui/update/update_test_files.h"
#include "gui/update/wait_until.h"
#include "support/log_capture.h"
#include "support/network_isolation.h"
#include "support/served_file.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

namespace bvlc {
namespace {

TEST(MainWindowUpdate, PictureSlidesInThenTheDialogAnnouncesTheNewVersion) {
    test::NetworkTestEnvironment env;
    test::LogCapture log;
    test::UrlCapture browser;
    const auto file = test::updateFile(0x09080700, 0x80, {}, test::solidPng({400, 200}, Qt::darkGreen),
                                       "https://example.com/de\r\nhttps://example.com/en");
    test::LoopbackServer server;
    std::atomic<int> requests = 0;
    test::serveFile(server, "/LCupdates.cdb", file, requests);
    server.start();
    env.set("BVLC_UPDATE_URL", server.url("/LCupdates.cdb"));
    // The licence was accepted and the picture last shown days ago.
    DataBlock block;
    block.licenceAccepted = true;
    block.pictureScheduledAt = nowTDateTime() - 3;
    ASSERT_TRUE(writeDataBlock(block));

    const std::unique_ptr<MainWindow> started = startMainWindow(test::licenceNeverAsked());
    ASSERT_NE(started, nullptr);
    MainWindow& form = *started;
    auto& check = *form.findChild<UpdateNotifier*>(QStringLiteral("updateNotifier"));
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(test::waitUntil([&] { return check.adsImage() && check.adsImage()->animationRunning(); }));
    auto* ads = check.adsImage();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(ads->panel()->isVisible());
    EXPECT_TRUE(check.announcementPending());
    const std::optional<DataBlock> read = readDataBlock();
    ASSERT_TRUE(read.has_value());
    const DataBlock& stored = *read;
    EXPECT_GT(stored.pictureScheduledAt, block.pictureScheduledAt); // this showing is recorded
    EXPECT_EQ(form.dataBlock().pictureScheduledAt, stored.pictureScheduledAt)
        << "in the window's block, which was stored";

    // It rests just above the status bar, then leaves; only then the dialog comes.
    const int restingTop =
        form.height() - (200 + form.findChild<LinkStatusBar*>(QStringLiteral("statusBar"))->height() + 8);
    ASSERT_TRUE(test::waitUntil([&] { return ads->panel() && ads->panel()->y() == restingTop; }));
    bool answered = false;
    QString version;
    test::whenModalShows<UpdateDialog>(
        [&](UpdateDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(ads->animationFinished());
            version = dialog->findChild<QLabel*>(QStringLiteral("versionLabel"))->text();
            answered = true;
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        },
        30000);
    while (!ads->animationFinished()) {
        ads->onSlideTick();
    }
    ASSERT_TRUE(test::waitUntil([&] { return answered; }));
    EXPECT_EQ(version, "9.8.7");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_EQ(regReadInteger(reg::LastKey, "UpdateInfoVersion"), 0x090807);
    EXPECT_GT(regReadFloat(reg::LastKey, "UpdateCheck"), 0.0);
}

} // namespace
} // namespace bvlc
