#pragma once

#include "core/intake/link_file.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bvlc {

struct FileText {
    QString path;
    LinkFileRead read;
};

// Reads link files on a thread of its own, so that a slow, huge or special file never holds the
// window's thread; each batch's texts come back, in order, on the object's thread.
class FileIntake : public QObject {
    Q_OBJECT
public:
    using Delivery = std::function<void(std::vector<FileText>)>;

    FileIntake(Delivery deliver, QObject* parent = nullptr);
    // Waits for the file being read (reads are bounded by the link-file limit); skips the rest.
    ~FileIntake() override;
    FileIntake(const FileIntake&) = delete;
    FileIntake& operator=(const FileIntake&) = delete;

    void read(const QStringList& paths);
    // Batches asked for and not yet delivered.
    bool busy() const { return m_pending > 0; }

private:
    void work();

    Delivery m_deliver;
    int m_pending = 0; // the object's thread's own
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QStringList> m_queue;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace bvlc
