#include "gui/app/dropped_file_text.h"

#include <QFile>
#include <QStringDecoder>

namespace bvlc {

QString DecodeDroppedText(const QByteArray& bytes) {
    if (const auto marked = QStringConverter::encodingForData(bytes); marked.has_value()) {
        QStringDecoder decoder(*marked); // drops the byte-order mark itself
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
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
