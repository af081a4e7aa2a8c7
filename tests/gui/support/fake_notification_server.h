#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <mutex>
#include <vector>

namespace bvlc::test {

// One Notify call as the server received it.
struct ReceivedNotice {
    uint id = 0;
    QString appName;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
};

// The freedesktop notification service's Notify, recording each call, on a thread of its own.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    std::vector<ReceivedNotice> received() const;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    // The user clicks the notice: its default action, then it closes.
    void click(uint id);

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    mutable std::mutex m_mutex;
    std::vector<ReceivedNotice> m_received;
};

// Owns org.freedesktop.Notifications on the bus at `busAddress` while it lives.
class FakeNotificationServer {
public:
    explicit FakeNotificationServer(const QString& busAddress);
    ~FakeNotificationServer();
    FakeNotificationServer(const FakeNotificationServer&) = delete;
    FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

    bool registered() const { return m_registered; }
    std::vector<ReceivedNotice> received() const { return m_service->received(); }
    void click(uint id);

private:
    QString m_connectionName;
    QThread m_thread;
    NotificationService* m_service; // deleted on its thread as that ends
    bool m_registered = false;
};

} // namespace bvlc::test
