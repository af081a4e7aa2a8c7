/*
 * Enciphers and deciphers single AES blocks for the three key sizes. The public functions pick Nk,
 * the key length in 32-bit words, and the templates EncryptBlock and DecryptBlock run the rounds
 * on a local copy of the block. KeyExpansion produces round keys in forward order only:
 * enciphering takes them as it goes, while deciphering has to store them all first. The column
 * steps rest on GFMulWord, which multiplies four packed bytes at once.
 */
#include "core/update/aes_block_cipher.h"

#include <bit>
#include <cstddef>

namespace bvlc {
namespace {

constexpr std::array<std::uint8_t, 256> SBox = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76,
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0,
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15,
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75,
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84,
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf,
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8,
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2,
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73,
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb,
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79,
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08,
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a,
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e,
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf,
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};

// Works only for a box in which each byte value occurs once; a duplicate would leave another entry
// at zero. Since box[0] is 0x63, inverse[0x63] becomes 0.
constexpr std::array<std::uint8_t, 256> InverseOf(const std::array<std::uint8_t, 256>& box) {
    std::array<std::uint8_t, 256> inverse{};
    for (std::size_t i = 0; i < box.size(); ++i) {
        inverse[box[i]] = static_cast<std::uint8_t>(i);
    }
    return inverse;
}

constexpr std::array<std::uint8_t, 256> InvSBox = InverseOf(SBox);
// Checks the first and last entries of SBox at compile time.
static_assert(InvSBox[0x63] == 0x00 && InvSBox[0x16] == 0xff);

// Ten entries are enough: 128-bit keys need 44 schedule words, so i / Nk reaches 10 and the index
// 9. The longer keys use fewer.
constexpr std::array<std::uint8_t, 10> RoundConstants = {0x01, 0x02, 0x04, 0x08, 0x10,
                                                         0x20, 0x40, 0x80, 0x1b, 0x36};

using RoundKey = std::array<std::uint32_t, 4>;

// Assembled by shifts, so the packing is the same on any host byte order and the pointer needs no
// alignment.
std::uint32_t LoadWord(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void StoreWord(std::uint32_t word, std::uint8_t* bytes) {
    for (int k = 0; k < 4; ++k) {
        bytes[k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
}

// Byte k of the result is byte (k + n) mod 4 of `word`.
std::uint32_t RotateBytes(std::uint32_t word, int n) {
    return std::rotr(word, 8 * n);
}

std::uint32_t SubWord(std::uint32_t word) {
    std::uint32_t result = 0;
    for (int k = 0; k < 4; ++k) {
        result |= static_cast<std::uint32_t>(SBox[(word >> (8 * k)) & 0xff]) << (8 * k);
    }
    return result;
}

// The key schedule of FIPS-197, handed out one word at a time, keeping only the last Nk words.
template <std::size_t Nk> class KeyExpansion {
public:
    explicit KeyExpansion(const std::array<std::uint8_t, 4 * Nk>& key) {
        for (std::size_t i = 0; i < Nk; ++i) {
            recent_[i] = LoadWord(&key[4 * i]);
        }
    }

    // Each call advances the schedule by four words whatever Nk is, so the calls must come in
    // round order and a new pass needs a new object.
    RoundKey NextRoundKey() {
        RoundKey roundKey{};
        for (auto& word : roundKey) {
            word = NextWord();
        }
        return roundKey;
    }

private:
    std::uint32_t NextWord() {
        const std::size_t i = index_++;
        // The first Nk words are the key itself.
        if (i < Nk) {
            return recent_[i];
        }
        // recent_ is a ring: slot (i - 1) % Nk holds the previous word, and slot i % Nk still
        // holds word i - Nk until it is overwritten below.
        std::uint32_t temp = recent_[(i - 1) % Nk];
        // For Nk = 4, word 4 takes word 3 rotated by one byte, substituted and XORed with
        // RoundConstants[0], then XORs that with word 0. The constant lands in byte 0 because
        // words are packed little-endian.
        if (i % Nk == 0) {
            temp = SubWord(RotateBytes(temp, 1)) ^ RoundConstants[i / Nk - 1];
        } else if (Nk > 6 && i % Nk == 4) {
            temp = SubWord(temp);
        }
        recent_[i % Nk] ^= temp;
        return recent_[i % Nk];
    }

    std::array<std::uint32_t, Nk> recent_{};
    std::size_t index_ = 0;
};

// XOR undoes itself, so the same step serves both directions.
void AddRoundKey(TAESBlock& state, const RoundKey& roundKey) {
    for (std::size_t c = 0; c < 4; ++c) {
        StoreWord(LoadWord(&state[4 * c]) ^ roundKey[c], &state[4 * c]);
    }
}

void SubBytes(TAESBlock& state, const std::array<std::uint8_t, 256>& box) {
    for (auto& byte : state) {
        byte = box[byte];
    }
}

// Row r moves r columns to the left (or back to the right when inverting).
void ShiftRows(TAESBlock& state, bool inverse) {
    // Reads come from a copy because the moves overlap. Row 0 stays put; for row 1 and column 3,
    // shifted wraps to 0, so byte 13 receives old byte 1, and the inverse puts it back.
    const TAESBlock before = state;
    for (std::size_t r = 1; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            const std::size_t shifted = (c + r) % 4;
            if (inverse) {
                state[r + 4 * shifted] = before[r + 4 * c];
            } else {
                state[r + 4 * c] = before[r + 4 * shifted];
            }
        }
    }
}

// Byte k of a column becomes 2·a[k] ^ 3·a[k+1] ^ a[k+2] ^ a[k+3], indices mod 4; the rotations
// line up the neighbours so that all four bytes are computed together. Four equal bytes stay
// unchanged, as 2 ^ 3 ^ 1 ^ 1 = 1.
void MixColumns(TAESBlock& state) {
    for (std::size_t c = 0; c < 4; ++c) {
        const std::uint32_t column = LoadWord(&state[4 * c]);
        const std::uint32_t mixed = GFMulWord(column, 2) ^ GFMulWord(RotateBytes(column, 1), 3) ^
                                    RotateBytes(column, 2) ^ RotateBytes(column, 3);
        StoreWord(mixed, &state[4 * c]);
    }
}

// The factors 14, 11, 13 and 9 form the inverse matrix of MixColumns. Equal bytes again stay
// unchanged, as 14 ^ 11 ^ 13 ^ 9 = 1.
void InvMixColumns(TAESBlock& state) {
    for (std::size_t c = 0; c < 4; ++c) {
        const std::uint32_t column = LoadWord(&state[4 * c]);
        const std::uint32_t mixed = GFMulWord(column, 14) ^ GFMulWord(RotateBytes(column, 1), 11) ^
                                    GFMulWord(RotateBytes(column, 2), 13) ^
                                    GFMulWord(RotateBytes(column, 3), 9);
        StoreWord(mixed, &state[4 * c]);
    }
}

// Gives 10, 12 or 14 rounds for Nk = 4, 6 or 8; one more round key than that is used.
template <std::size_t Nk> constexpr std::size_t RoundCount = Nk + 6;

template <std::size_t Nk>
TAESBlock EncryptBlock(const TAESBlock& plain, const std::array<std::uint8_t, 4 * Nk>& key) {
    KeyExpansion<Nk> schedule(key);
    TAESBlock state = plain;
    AddRoundKey(state, schedule.NextRoundKey());
    for (std::size_t round = 1; round < RoundCount<Nk>; ++round) {
        SubBytes(state, SBox);
        ShiftRows(state, false);
        MixColumns(state);
        AddRoundKey(state, schedule.NextRoundKey());
    }
    // The last round has no MixColumns, and DecryptBlock relies on that by starting without
    // InvMixColumns.
    SubBytes(state, SBox);
    ShiftRows(state, false);
    AddRoundKey(state, schedule.NextRoundKey());
    return state;
}

template <std::size_t Nk>
TAESBlock DecryptBlock(const TAESBlock& cipher, const std::array<std::uint8_t, 4 * Nk>& key) {
    KeyExpansion<Nk> schedule(key);
    std::array<RoundKey, RoundCount<Nk> + 1> roundKeys{};
    for (auto& roundKey : roundKeys) {
        roundKey = schedule.NextRoundKey();
    }
    TAESBlock state = cipher;
    AddRoundKey(state, roundKeys[RoundCount<Nk>]);
    // Stops at 1, so the unsigned counter never wraps, and round key 0 is left for the closing
    // step.
    for (std::size_t round = RoundCount<Nk> - 1; round >= 1; --round) {
        ShiftRows(state, true);
        SubBytes(state, InvSBox);
        // The round key comes off before InvMixColumns because EncryptBlock adds it after
        // MixColumns; swapping the two would need transformed round keys.
        AddRoundKey(state, roundKeys[round]);
        InvMixColumns(state);
    }
    ShiftRows(state, true);
    SubBytes(state, InvSBox);
    AddRoundKey(state, roundKeys[0]);
    return state;
}

// Every byte doubled in GF(2^8): shifted left, the reduction 0x1b folded into bytes that overflowed.
std::uint32_t DoubleBytes(std::uint32_t word) {
    // Leaves a 1 in the lowest bit of each byte whose top bit was set. Multiplying by 0x1b then
    // fills just those bytes, with no carry into a neighbour: 0x80 becomes 0x1b and 0x57 becomes
    // 0xae.
    const std::uint32_t overflowed = (word & 0x80808080u) >> 7;
    return ((word & 0x7f7f7f7fu) << 1) ^ (overflowed * 0x1bu);
}

} // namespace

// On pass `bit`, word has been doubled that many times, and the doublings matching set bits of c
// are XORed together. For c = 3 a byte 0x80 gives 0x80 ^ 0x1b = 0x9b; c = 0 gives 0.
std::uint32_t GFMulWord(std::uint32_t word, std::uint8_t c) {
    std::uint32_t result = (c & 1) ? word : 0;
    for (int bit = 1; bit < 8; ++bit) {
        word = DoubleBytes(word);
        if ((c >> bit) & 1) {
            result ^= word;
        }
    }
    return result;
}

TAESBlock XorBlock(const TAESBlock& a, const TAESBlock& b) {
    TAESBlock result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = a[i] ^ b[i];
    }
    return result;
}

TAESBlock EncryptBlock128(const TAESBlock& plain, const TAESKey128& key) {
    return EncryptBlock<4>(plain, key);
}
TAESBlock EncryptBlock192(const TAESBlock& plain, const TAESKey192& key) {
    return EncryptBlock<6>(plain, key);
}
TAESBlock EncryptBlock256(const TAESBlock& plain, const TAESKey256& key) {
    return EncryptBlock<8>(plain, key);
}

TAESBlock DecryptBlock128(const TAESBlock& cipher, const TAESKey128& key) {
    return DecryptBlock<4>(cipher, key);
}
TAESBlock DecryptBlock192(const TAESBlock& cipher, const TAESKey192& key) {
    return DecryptBlock<6>(cipher, key);
}
TAESBlock DecryptBlock256(const TAESBlock& cipher, const TAESKey256& key) {
    return DecryptBlock<8>(cipher, key);
}

} // namespace bvlc
