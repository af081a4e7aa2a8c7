#pragma once

#include <cstdint>
#include <string_view>

namespace bvlc {

// The interface language; the values are the Windows primary language ids "LanguageID" stores.
enum class InterfaceLanguage : std::int32_t { German = 7, English = 9 };

// A stored id: 7 is German, anything else English.
constexpr InterfaceLanguage interfaceLanguageFromId(std::int32_t id) {
    return id == static_cast<std::int32_t>(InterfaceLanguage::German) ? InterfaceLanguage::German
                                                                      : InterfaceLanguage::English;
}

constexpr std::int32_t languageIdOf(InterfaceLanguage language) {
    return static_cast<std::int32_t>(language);
}

// A UI language code ("DE", "EN", ...): "DE" is German, anything else English.
constexpr InterfaceLanguage interfaceLanguageFromCode(std::string_view code) {
    return code == "DE" ? InterfaceLanguage::German : InterfaceLanguage::English;
}

} // namespace bvlc
