#pragma once

#include "gui/app/desktop/notice_subject.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

class QLocalServer;
class QLocalSocket;

// One window per user: a later start hands its file arguments (none: "show yourself") and the list
// to show with its rows to select (--list, --select) to the running window over a local socket
// beside the single-instance lock, then ends.
namespace bvlc {

// The later start's side. Files are sent with absolute names, since the running window has a
// working folder of its own. Waits up to `patience` for a window that is still starting to
// listen; false when no window took the files.
bool handOverToRunningWindow(const QString& socketFile, const QStringList& files,
                             std::chrono::milliseconds patience = std::chrono::seconds(5),
                             const NoticeSubject& shown = {});

// The running window's side: listens on `socketFile`, owner-only. Only the holder of the lock may
// listen, so whatever lies at that name is left from a crashed run and is replaced.
class InstanceHandoverServer final : public QObject {
    Q_OBJECT
public:
    InstanceHandoverServer(const QString& socketFile, QObject* parent = nullptr);
    bool isListening() const;

signals:
    // A later start's files, absolute; empty when it was started without any. `shown` names no
    // list when it was started without --list.
    void handedOver(const QStringList& files, const NoticeSubject& shown);

private:
    void takeConnection();
    void readFrom(QLocalSocket* socket);

    QLocalServer* m_server;
};

} // namespace bvlc
