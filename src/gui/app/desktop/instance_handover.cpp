#include "gui/app/desktop/instance_handover.h"

#include "core/log/log.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace bvlc {

namespace {

// Marks our own messages: anything else on the socket is dropped unread.
constexpr quint32 HandoverMagic = 0x42564c31; // "BVL1": files
// "BVL2": files, then the list to show and its rows. Files alone still go as BVL1, so that a window
// started before an update takes them.
constexpr quint32 ShownListMagic = 0x42564c32;
constexpr char Received = '1';
// A message is a handful of file names; a peer that sends more is not one of ours.
constexpr qint64 LargestMessage = 1 << 20;
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;

QStringList absoluteNames(const QStringList& files) {
    QStringList absolute;
    for (const QString& file : files)
        absolute.append(QFileInfo(file).absoluteFilePath());
    return absolute;
}

bool connectWithin(QLocalSocket& socket, const QString& socketFile, QDeadlineTimer deadline) {
    for (;;) {
        socket.connectToServer(socketFile);
        if (socket.waitForConnected(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50); // the window is still starting: not listening yet
    }
}

} // namespace

bool handOverToRunningWindow(const QString& socketFile, const QStringList& files,
                             std::chrono::milliseconds patience, const NoticeSubject& shown) {
    const QDeadlineTimer deadline(patience);
    QLocalSocket socket;
    if (!connectWithin(socket, socketFile, deadline))
        return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    if (shown.listName.isEmpty())
        out << HandoverMagic << absoluteNames(files);
    else
        out << ShownListMagic << absoluteNames(files) << shown.listName << shown.links;
    socket.write(message);
    const auto left = [&deadline] { return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)); };
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(left())) {
    }
    // The answer says the window has the names; the files themselves it reads on its own time.
    if (!socket.waitForReadyRead(left()))
        return false;
    return socket.read(1) == QByteArray(1, Received);
}

InstanceHandoverServer::InstanceHandoverServer(const QString& socketFile, QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    setObjectName(QStringLiteral("instanceHandover"));
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketFile);
    if (!m_server->listen(socketFile))
        logWarning("Later starts cannot hand over files: " + m_server->errorString().toStdString());
    connect(m_server, &QLocalServer::newConnection, this, &InstanceHandoverServer::takeConnection);
}

bool InstanceHandoverServer::isListening() const {
    return m_server->isListening();
}

void InstanceHandoverServer::takeConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void InstanceHandoverServer::readFrom(QLocalSocket* socket) {
    if (socket->bytesAvailable() > LargestMessage) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(StreamVersion);
    in.startTransaction();
    quint32 magic = 0;
    QStringList files;
    NoticeSubject shown;
    in >> magic >> files;
    if (magic == ShownListMagic)
        in >> shown.listName >> shown.links;
    if (!in.commitTransaction())
        return; // the rest is still on its way
    if (magic != HandoverMagic && magic != ShownListMagic) {
        socket->abort();
        return;
    }
    socket->write(QByteArray(1, Received));
    socket->flush();
    emit handedOver(files, shown);
}

} // namespace bvlc
