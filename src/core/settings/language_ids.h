#pragma once

#include <cstdint>

namespace bvlc {

// Interface languages as Windows primary language identifiers (the values "LanguageID" stores).
inline constexpr std::int32_t LanguageGerman = 7;
inline constexpr std::int32_t LanguageEnglish = 9;

} // namespace bvlc
