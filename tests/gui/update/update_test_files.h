#pragma once

#include "core/update/update_info_file.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <string_view>

namespace bvlc::test {

// A PNG of one colour, as picture bytes for a section.
inline ByteVector SolidPng(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

inline ByteVector TextBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// An update-info file announcing `version`, with pictures and links as given.
inline ByteVector UpdateFile(std::uint32_t version, std::uint64_t flags, ByteVector pictureGer,
                             ByteVector pictureEng, std::string_view links) {
    TUpdateInfoPayload payload;
    payload.version = version;
    payload.flags = flags;
    payload.section(UpdSection::ImgGer) = std::move(pictureGer);
    payload.section(UpdSection::ImgEng) = std::move(pictureEng);
    payload.section(UpdSection::TxtGer) = TextBytes("Neu\r\nSchneller");
    payload.section(UpdSection::TxtEng) = TextBytes("New\nFaster");
    payload.section(UpdSection::Links) = TextBytes(links);
    return BuildUpdateInfoFile(payload, 0xC0FFEE);
}

} // namespace bvlc::test
