#include "gui/app/desktop/desktop_notifier.h"

#include "core/log/log.h"
#include "gui/app/desktop/desktop_identity.h"
#include "gui/ui/windows_dark_mode.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUuid>
#include <QVariantMap>

namespace bvlc {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString DefaultAction = QStringLiteral("default");
// The desktop's own default time on screen.
constexpr int ServerDefaultTimeout = -1;

} // namespace

DesktopNotifier::DesktopNotifier(QString busAddress, QObject* parent)
    : QObject(parent),
      m_connectionName(QStringLiteral("bvlc-notices-") + QUuid::createUuid().toString(QUuid::Id128)) {
    setObjectName(QStringLiteral("desktopNotifier"));
    if (busAddress.isEmpty())
        busAddress = sessionBusAddress();
    if (busAddress.isEmpty())
        return;
    // A connection of our own: nothing here starts or autolaunches a bus.
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_connected = bus.isConnected();
    if (!m_connected)
        return;
    bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                SLOT(onClosed(uint, uint)));
}

DesktopNotifier::~DesktopNotifier() {
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void DesktopNotifier::send(const DesktopNotice& notice, const QString& showCaption,
                           const NoticeSubject& subject) {
    if (!m_connected)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // The desktop finds the program's name and icon through its entry.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QString::fromLatin1(DesktopApplicationId)},
                            {QStringLiteral("category"), QStringLiteral("transfer")}};
    call << QString::fromUtf8(NoticeApplicationName.data(),
                              static_cast<qsizetype>(NoticeApplicationName.size()))
         << uint{0} << QString::fromLatin1(DesktopApplicationId) << QString::fromStdString(notice.summary)
         << QString::fromStdString(notice.body) << QStringList{DefaultAction, showCaption} << hints
         << ServerDefaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(m_connectionName).asyncCall(call), this);
    ++m_pending;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, subject](QDBusPendingCallWatcher* done) {
                --m_pending;
                const QDBusPendingReply<uint> reply = *done;
                done->deleteLater();
                if (reply.isError()) {
                    logInfo("No desktop notice: " + reply.error().message().toStdString());
                    return;
                }
                m_subjects[reply.value()] = subject;
                emit sent(reply.value());
            });
}

void DesktopNotifier::onActionInvoked(uint id, const QString& actionKey) {
    const auto found = m_subjects.find(id);
    if (found == m_subjects.end() || actionKey != DefaultAction)
        return;
    emit opened(found->second);
}

void DesktopNotifier::onClosed(uint id, uint /*reason*/) {
    m_subjects.erase(id);
}

} // namespace bvlc
