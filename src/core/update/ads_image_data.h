#pragma once

#include "core/update/update_info_payload.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace bvlc {

// The file side of the update-info object: reads an update-info file and answers what it holds.
// A fresh object has version 0, flags 0 and five empty sections. Nothing here throws: a file that
// cannot be read, or is damaged, gives false and leaves the object as it was.
class TAdsImageData {
public:
    bool LoadUpdFile(const std::filesystem::path& aFilename);
    bool LoadUpdFileFromStream(std::span<const std::uint8_t> aStream);

    std::uint32_t GetUpdVersion() const { return FUpdVersion; }
    std::uint64_t GetFlags() const { return FFlags; }
    std::vector<std::string> GetUpdateText(bool aGerman) const;
    std::string GetUpdateLink(bool aGerman) const;
    // The picture's link: line 1 (German) or 2 of the links section, only when it has two lines.
    std::string PictureLinkFor(bool aGerman) const;

    const ByteVector& Section(UpdSection section) const {
        return FSections[static_cast<std::size_t>(section)];
    }
    // The picture for the interface language, falling back to the English one; empty for none.
    const ByteVector& PictureFor(bool aGerman) const;

private:
    std::uint32_t FUpdVersion = 0;
    std::uint64_t FFlags = 0;
    std::array<ByteVector, kUpdSectionCount> FSections;
};

} // namespace bvlc
