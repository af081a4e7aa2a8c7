#include "gui/support/fake_notification_server.h"

#include <QDBusConnection>
#include <QMetaObject>

namespace bvlc::test {

std::vector<ReceivedNotice> NotificationService::received() const {
    const std::lock_guard lock(m_mutex);
    return m_received;
}

uint NotificationService::Notify(const QString& appName, uint /*replacesId*/, const QString& appIcon,
                                 const QString& summary, const QString& body, const QStringList& actions,
                                 const QVariantMap& hints, int /*expireTimeout*/) {
    const std::lock_guard lock(m_mutex);
    const auto id = static_cast<uint>(m_received.size() + 1);
    m_received.push_back({id, appName, appIcon, summary, body, actions, hints});
    return id;
}

void NotificationService::click(uint id) {
    emit ActionInvoked(id, QStringLiteral("default"));
    emit NotificationClosed(id, 2); // dismissed by the user
}

FakeNotificationServer::FakeNotificationServer(const QString& busAddress)
    : m_connectionName(QStringLiteral("fake-notifications")), m_service(new NotificationService) {
    // Registered before it moves, so that what the bus hangs on it for its signals moves along.
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_registered = bus.isConnected() &&
                   bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), m_service,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
                   bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    // It goes on its own thread, where the bus's helpers on it live.
    QObject::connect(&m_thread, &QThread::finished, m_service, &QObject::deleteLater);
    m_thread.start();
    m_service->moveToThread(&m_thread);
}

FakeNotificationServer::~FakeNotificationServer() {
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    m_thread.wait();
}

void FakeNotificationServer::click(uint id) {
    QMetaObject::invokeMethod(
        m_service, [this, id] { m_service->click(id); }, Qt::BlockingQueuedConnection);
}

} // namespace bvlc::test
