#pragma once

#include "core/update/update_info_file.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <string_view>

namespace bvlc::test {

// A PNG of one colour, as picture bytes for a section.
inline ByteVector solidPng(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

inline ByteVector textBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// An update-info file announcing `version`, with pictures and links as given.
inline ByteVector updateFile(std::uint32_t version, std::uint64_t flags, ByteVector pictureGer,
                             ByteVector pictureEng, std::string_view links) {
    UpdateInfoPayload payload;
    payload.version = version;
    payload.flags = flags;
    payload.section(UpdSection::ImgGer) = std::move(pictureGer);
    payload.section(UpdSection::ImgEng) = std::move(pictureEng);
    payload.section(UpdSection::TxtGer) = textBytes("Neu\r\nSchneller");
    payload.section(UpdSection::TxtEng) = textBytes("New\nFaster");
    payload.section(UpdSection::Links) = textBytes(links);
    return buildUpdateInfoFile(payload, 0xC0FFEE);
}

} // namespace bvlc::test
