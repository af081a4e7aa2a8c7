/*
 * Finds out whether dark mode is wanted by asking sources in order of precedence: the program's
 * own stored setting, then the desktop portal over D-Bus. An empty optional means "no answer" and
 * is kept apart from a definite "light" until isWindowsDarkMode turns a missing answer into light.
 * The D-Bus query blocks the caller, hence the timeout.
 */
#include "gui/ui/windows_dark_mode.h"

#include "core/settings/app_dark_mode.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QUuid>

namespace bvlc {

namespace {

constexpr std::chrono::milliseconds PortalTimeout{500};

// The portal answers with a variant that may wrap another variant.
QVariant unwrap(QVariant value) {
    // Loops because the nesting depth is not fixed; a value that is not wrapped comes back
    // unchanged.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<bool> askPortal(QDBusConnection& bus, std::chrono::milliseconds timeout) {
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    request << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // Block waits without running an event loop, so no other events of the program are handled in
    // the meantime.
    const QDBusMessage reply = bus.call(request, QDBus::Block, static_cast<int>(timeout.count()));
    // A timeout or a missing portal arrives as an error message, not as a reply, and counts as no
    // answer.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const uint scheme = unwrap(reply.arguments().constFirst()).toUInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    // Other numbers, such as 0 or 2, are a real answer: not dark.
    return scheme == 1;
}

} // namespace

QString sessionBusAddress() {
    QString fromEnvironment = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty())
        return {};
    const QString socket = runtimeDir + QStringLiteral("/bus");
    // The socket is checked first, so a missing bus gives an empty address and readPortalDarkMode
    // returns without trying to connect.
    return QFileInfo::exists(socket) ? QStringLiteral("unix:path=") + socket : QString();
}

std::optional<bool> readPortalDarkMode(const QString& busAddress, std::chrono::milliseconds timeout) {
    if (busAddress.isEmpty())
        return std::nullopt;
    // A private connection of our own: asking never starts or autolaunches a bus.
    const QString connectionName =
        QStringLiteral("bvlc-portal-") + QUuid::createUuid().toString(QUuid::Id128);
    std::optional<bool> dark;
    {
        // The inner scope destroys this handle before disconnectFromBus runs: Qt keeps a
        // connection open while a QDBusConnection object still refers to it.
        QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connectionName);
        if (bus.isConnected())
            dark = askPortal(bus, timeout);
    }
    QDBusConnection::disconnectFromBus(connectionName);
    return dark;
}

bool isWindowsDarkMode() {
    // Tests whether a setting exists, not its value: a stored "light" also ends the search here.
    if (const std::optional<bool> fromHive = readHiveAppDarkMode())
        return *fromHive;
    return readPortalDarkMode(sessionBusAddress(), PortalTimeout).value_or(false);
}

} // namespace bvlc
