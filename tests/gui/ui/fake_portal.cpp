#include "gui/ui/fake_portal.h"

#include <QDBusConnection>

namespace bvlc::test {

PrivateBus::PrivateBus() {
    FDaemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
    if (!FDaemon.waitForStarted(5000))
        return;
    while (!FDaemon.canReadLine() && FDaemon.waitForReadyRead(5000)) {
    }
    FAddress = QString::fromUtf8(FDaemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    if (FDaemon.state() != QProcess::NotRunning) {
        FDaemon.terminate();
        if (!FDaemon.waitForFinished(3000)) {
            FDaemon.kill();
            FDaemon.waitForFinished(3000);
        }
    }
}

QDBusVariant FakePortalSettings::Read(const QString& nameSpace, const QString& key) {
    if (nameSpace != u"org.freedesktop.appearance" || key != u"color-scheme")
        return QDBusVariant(QVariant());
    // Portals wrap the value in a second variant.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(FColorScheme)));
}

FakePortal::FakePortal(const QString& busAddress, uint colorScheme)
    : FConnectionName(QStringLiteral("fake-portal")),
      FSettings(std::make_unique<FakePortalSettings>(colorScheme)) {
    FThread.start();
    FSettings->moveToThread(&FThread);
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, FConnectionName);
    FRegistered = bus.isConnected() &&
                  bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
                  bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), FSettings.get(),
                                     QDBusConnection::ExportAllSlots);
}

FakePortal::~FakePortal() {
    QDBusConnection::disconnectFromBus(FConnectionName);
    FThread.quit();
    FThread.wait();
}

} // namespace bvlc::test
