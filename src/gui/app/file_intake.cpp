#include "gui/app/file_intake.h"

#include <QFile>

#include <utility>

namespace bvlc {

FileIntake::FileIntake(Delivery deliver, QObject* parent)
    : QObject(parent), deliver_(std::move(deliver)), worker_([this] { work(); }) {}

FileIntake::~FileIntake() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void FileIntake::read(const QStringList& paths) {
    ++pending_;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(paths);
    }
    wake_.notify_all();
}

void FileIntake::work() {
    for (;;) {
        QStringList paths;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            paths = std::move(queue_.front());
            queue_.pop_front();
        }
        std::vector<FileText> texts;
        for (const QString& path : paths)
            texts.push_back(FileText{path, ReadLinkFile(QFile::encodeName(path).toStdString())});
        // Delivered on the object's thread; dropped by Qt when the object is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, texts = std::move(texts)]() mutable {
                --pending_;
                deliver_(std::move(texts));
            },
            Qt::QueuedConnection);
    }
}

} // namespace bvlc
