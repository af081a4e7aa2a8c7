#include "gui/app/window/file_intake.h"

#include <QFile>

#include <utility>

namespace bvlc {

FileIntake::FileIntake(Delivery deliver, QObject* parent)
    : QObject(parent), m_deliver(std::move(deliver)), m_worker([this] { work(); }) {}

FileIntake::~FileIntake() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void FileIntake::read(const QStringList& paths) {
    ++m_pending;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(paths);
    }
    m_wake.notify_all();
}

void FileIntake::work() {
    for (;;) {
        QStringList paths;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            paths = std::move(m_queue.front());
            m_queue.pop_front();
        }
        std::vector<FileText> texts;
        for (const QString& path : paths)
            texts.push_back(FileText{path, readLinkFile(QFile::encodeName(path).toStdString())});
        // Delivered on the object's thread; dropped by Qt when the object is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, texts = std::move(texts)]() mutable {
                --m_pending;
                m_deliver(std::move(texts));
            },
            Qt::QueuedConnection);
    }
}

} // namespace bvlc
