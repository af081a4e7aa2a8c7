/*
 * Runs a private D-Bus session daemon and serves a portal settings object with a chosen colour
 * scheme on it. PrivateBus supplies the address that FakePortal connects to, so the bus has to be
 * started first and outlive the portal.
 */
#include "gui/ui/fake_portal.h"

#include <QDBusConnection>

namespace bvlc::test {

PrivateBus::PrivateBus() {
    // --nofork keeps the daemon a child that the destructor can end, and --print-address=1 writes
    // the bus address to standard output.
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000))
        return;
    // Waits for a whole line; five seconds without output end the wait.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(3000);
        }
    }
}

QDBusVariant FakePortalSettings::Read(const QString& nameSpace, const QString& key) {
    if (nameSpace != u"org.freedesktop.appearance" || key != u"color-scheme")
        return QDBusVariant(QVariant());
    // Portals wrap the value in a second variant.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(m_colorScheme)));
}

FakePortal::FakePortal(const QString& busAddress, uint colorScheme)
    : m_connectionName(QStringLiteral("fake-portal")),
      m_settings(std::make_unique<FakePortalSettings>(colorScheme)) {
    m_thread.start();
    // Calls are answered on this thread, so a caller that blocks the test's thread still gets its
    // reply.
    m_settings->moveToThread(&m_thread);
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_registered = bus.isConnected() &&
                   bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
                   bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), m_settings.get(),
                                      QDBusConnection::ExportAllSlots);
}

FakePortal::~FakePortal() {
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    // The thread has to end before m_settings is destroyed, as the object lives on it.
    m_thread.wait();
}

} // namespace bvlc::test
