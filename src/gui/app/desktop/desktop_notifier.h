#pragma once

#include "core/results/list_notice.h"
#include "gui/app/desktop/notice_subject.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>

namespace bvlc {

// Sends desktop notifications through the freedesktop Notifications service on the session bus
// (org.freedesktop.Notifications) and hears which of them the user opened. Nothing waits for the
// service: a desktop without one just shows nothing.
class DesktopNotifier final : public QObject {
    Q_OBJECT
public:
    // `busAddress`: the session bus (empty: the one the environment names, when any).
    explicit DesktopNotifier(QString busAddress = {}, QObject* parent = nullptr);
    ~DesktopNotifier() override;
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Hands the notice to the service; its default action ("Show") reports `subject`.
    void send(const DesktopNotice& notice, const QString& showCaption, const NoticeSubject& subject);
    // Notices handed over whose answer (their number) has not come yet.
    int pendingCount() const { return m_pending; }

signals:
    // The service took a notice (its number).
    void sent(uint id);
    // The user chose the notice's action.
    void opened(const NoticeSubject& subject);

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onClosed(uint id, uint reason);

private:
    QString m_connectionName;
    bool m_connected = false;
    int m_pending = 0;
    std::map<uint, NoticeSubject> m_subjects; // by the service's number, until it closes
};

} // namespace bvlc
