#pragma once

#include <filesystem>
#include <string_view>

// The per-user base folders of the XDG base-directory rules.
namespace bvlc {

// The user's home folder: $HOME when it is an absolute path, else the account's home from the
// password database; empty when neither is known.
std::filesystem::path HomeFolder();

// $<variable> when it holds an absolute path (relative ones are ignored, as the XDG rules say),
// else HomeFolder() / homeRelative; empty when no home folder is known either.
std::filesystem::path XdgBaseFolder(const char* variable, std::string_view homeRelative);

inline std::filesystem::path XdgConfigHome() {
    return XdgBaseFolder("XDG_CONFIG_HOME", ".config");
}
inline std::filesystem::path XdgCacheHome() {
    return XdgBaseFolder("XDG_CACHE_HOME", ".cache");
}
inline std::filesystem::path XdgDataHome() {
    return XdgBaseFolder("XDG_DATA_HOME", ".local/share");
}

} // namespace bvlc
