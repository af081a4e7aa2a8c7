#include "gui/app/dropped_file_text.h"

#include "core/intake/text_decoding.h"

#include <QFile>

namespace bvlc {

QString DecodeDroppedText(const QByteArray& bytes) {
    const std::string text = DecodeLinkFileText(bytes.toStdString());
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<QString> ReadDroppedFileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > MaxDroppedFileSize)
        return std::nullopt;
    // Read one byte more than allowed, in case the file grew since its size was asked.
    const QByteArray bytes = file.read(MaxDroppedFileSize + 1);
    if (bytes.size() > MaxDroppedFileSize || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return DecodeDroppedText(bytes);
}

} // namespace bvlc
