#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QThread>

#include <memory>

namespace bvlc::test {

// A private D-Bus daemon of our own, ended when the object goes.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon did not start.
    const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// Answers the desktop portal's settings reads with one colour scheme, from a thread of its own
// so that a blocking call from the test's thread gets its answer.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakePortalSettings(uint colorScheme) : m_colorScheme(colorScheme) {}

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key);

private:
    uint m_colorScheme;
};

class FakePortal {
public:
    FakePortal(const QString& busAddress, uint colorScheme);
    ~FakePortal();
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;

    bool registered() const { return m_registered; }

private:
    QString m_connectionName;
    QThread m_thread;
    std::unique_ptr<FakePortalSettings> m_settings;
    bool m_registered = false;
};

} // namespace bvlc::test
