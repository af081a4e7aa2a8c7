#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace bvlc {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the object's thread, so that the window can end
// the way Close ends it (list saved) instead of being killed mid-way. The handler only writes a
// byte into a socket pair; the event loop reads it. One object at a time; the signals' former
// handlers come back when it goes.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void onReadable();

    std::function<void()> m_onQuit;
    int m_sockets[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace bvlc
