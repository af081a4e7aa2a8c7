#include "gui/ui/windows_dark_mode.h"

#include "core/settings/app_dark_mode.h"
#include "core/settings/registry.h"
#include "gui/ui/fake_portal.h"
#include "support/temp_environment.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using namespace std::chrono_literals;

TEST(PortalDarkMode, ReadsTheColourSchemeFromThePortal) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    struct Case {
        uint scheme;
        bool dark;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        test::FakePortal portal(bus.address(), c.scheme);
        ASSERT_TRUE(portal.registered());
        EXPECT_EQ(readPortalDarkMode(bus.address(), 2000ms), std::optional<bool>(c.dark)) << c.scheme;
    }
}

TEST(PortalDarkMode, NoPortalOnTheBusGivesNoAnswer) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    EXPECT_EQ(readPortalDarkMode(bus.address(), 2000ms), std::nullopt);
}

TEST(PortalDarkMode, NoBusGivesNoAnswer) {
    QTemporaryDir folder;
    EXPECT_EQ(readPortalDarkMode(QString(), 500ms), std::nullopt);
    EXPECT_EQ(
        readPortalDarkMode(QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("bus")), 500ms),
        std::nullopt);
    EXPECT_EQ(readPortalDarkMode(QStringLiteral("nonsense"), 500ms), std::nullopt);
}

TEST(SessionBusAddress, FromTheEnvironmentOrTheRuntimeFolderSocketOnly) {
    QTemporaryDir runtime;
    const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_TRUE(sessionBusAddress().isEmpty()); // no socket: nothing to ask, nothing started

    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/some/where");
    EXPECT_EQ(sessionBusAddress(), QStringLiteral("unix:path=/some/where"));

    qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

TEST(WindowsDarkMode, HiveValueWinsOverTheDesktopAndNoAnswerMeansLight) {
    test::TempEnvironment env;
    env.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt); // and no bus socket in the runtime folder
    EXPECT_FALSE(isWindowsDarkMode());
    regWriteInteger(PersonalizeKey, "AppsUseLightTheme", 0);
    EXPECT_TRUE(isWindowsDarkMode());
    regWriteInteger(PersonalizeKey, "AppsUseLightTheme", 1);
    EXPECT_FALSE(isWindowsDarkMode());
}

TEST(WindowsDarkMode, WithoutAHiveValueTheDesktopPortalDecides) {
    test::TempEnvironment env;
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    env.set("DBUS_SESSION_BUS_ADDRESS", bus.address().toStdString());
    test::FakePortal portal(bus.address(), 1);
    ASSERT_TRUE(portal.registered());
    EXPECT_TRUE(isWindowsDarkMode());
    regWriteInteger(PersonalizeKey, "AppsUseLightTheme", 1);
    EXPECT_FALSE(isWindowsDarkMode());
}

} // namespace
} // namespace bvlc
