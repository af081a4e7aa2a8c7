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
class AdsImageData {
public:
    bool loadUpdFile(const std::filesystem::path& aFilename);
    bool loadUpdFileFromStream(std::span<const std::uint8_t> aStream);

    std::uint32_t getUpdVersion() const { return m_updVersion; }
    std::uint64_t getFlags() const { return m_flags; }
    std::vector<std::string> getUpdateText(bool aGerman) const;
    std::string getUpdateLink(bool aGerman) const;
    // The picture's link: line 1 (German) or 2 of the links section, only when it has two lines.
    std::string pictureLinkFor(bool aGerman) const;

    const ByteVector& section(UpdSection section) const {
        return m_sections[static_cast<std::size_t>(section)];
    }
    // The picture for the interface language, falling back to the English one; empty for none.
    const ByteVector& pictureFor(bool aGerman) const;

private:
    std::uint32_t m_updVersion = 0;
    std::uint64_t m_flags = 0;
    std::array<ByteVector, UpdSectionCount> m_sections;
};

} // namespace bvlc
