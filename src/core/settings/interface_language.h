#pragma once

#include <cstdint>
#include <string_view>

namespace bvlc {

// The interface language; the values are the Windows primary language ids "LanguageID" stores.
enum class TInterfaceLanguage : std::int32_t { German = 7, English = 9 };

// A stored id: 7 is German, anything else English.
constexpr TInterfaceLanguage InterfaceLanguageFromId(std::int32_t id) {
    return id == static_cast<std::int32_t>(TInterfaceLanguage::German) ? TInterfaceLanguage::German
                                                                       : TInterfaceLanguage::English;
}

constexpr std::int32_t LanguageIdOf(TInterfaceLanguage language) {
    return static_cast<std::int32_t>(language);
}

// A UI language code ("DE", "EN", ...): "DE" is German, anything else English.
constexpr TInterfaceLanguage InterfaceLanguageFromCode(std::string_view code) {
    return code == "DE" ? TInterfaceLanguage::German : TInterfaceLanguage::English;
}

} // namespace bvlc
