#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The keys that MEGA links carry, and the file and folder attributes they unlock.
namespace bvlc {

using MegaAesKey = std::array<std::uint8_t, 16>;

// Base64url (also the standard alphabet), padding optional; nothing for any other character or a
// length no encoder gives.
std::optional<std::vector<std::uint8_t>> decodeBase64Url(std::string_view text);

// The AES key of a node key: a file key of 32 bytes folds to 16 by XOR of its halves, a folder
// key of 16 bytes is used as it is; nothing for any other length.
std::optional<MegaAesKey> megaAesKey(std::span<const std::uint8_t> nodeKey);

// The AES key of a file link's key (32 bytes, folded) or of a folder link's key (16 bytes); nothing
// when the text is not base64url or has another length.
std::optional<MegaAesKey> megaFileKeyOf(std::string_view linkKey);
std::optional<MegaAesKey> megaFolderKeyOf(std::string_view linkKey);

// A node's key as a folder listing gives it, enciphered with the folder key block by block
// (AES-ECB); nothing when it is not base64url or not whole blocks.
std::optional<std::vector<std::uint8_t>> decryptMegaNodeKey(std::string_view encrypted,
                                                            const MegaAesKey& folderKey);

// Attributes longer than this (base64url) are not deciphered: no real name comes near it.
inline constexpr std::size_t MaxMegaAttributesLength = std::size_t{64} * 1024;

// What the attributes said under the link's key.
enum class MegaNameOutcome {
    Found,
    KeyDoesNotFit, // the plaintext does not start with "MEGA{": the wrong key
    Unreadable,    // not base64url, not whole AES blocks, too long, or "MEGA{" with broken JSON
};

struct MegaName {
    MegaNameOutcome outcome = MegaNameOutcome::Unreadable;
    std::string name; // when Found; may be empty when the attributes hold no "n"
};

// Deciphers attributes ("at" or "a": AES-128-CBC, zero IV, "MEGA" + JSON padded with NULs) and
// reads their "n".
MegaName decryptMegaName(std::string_view attributes, const MegaAesKey& key);

} // namespace bvlc
