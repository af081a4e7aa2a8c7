#pragma once

#include <filesystem>
#include <string_view>

// The per-user base folders of the XDG base-directory rules.
namespace bvlc {

// The user's home folder: $HOME when it is an absolute path, else the account's home from the
// password database; empty when neither is known.
std::filesystem::path homeFolder();

// $<variable> when it holds an absolute path (relative ones are ignored, as the XDG rules say),
// else homeFolder() / homeRelative; empty when no home folder is known either.
std::filesystem::path xdgBaseFolder(const char* variable, std::string_view homeRelative);

inline std::filesystem::path xdgConfigHome() {
    return xdgBaseFolder("XDG_CONFIG_HOME", ".config");
}
inline std::filesystem::path xdgCacheHome() {
    return xdgBaseFolder("XDG_CACHE_HOME", ".cache");
}
inline std::filesystem::path xdgDataHome() {
    return xdgBaseFolder("XDG_DATA_HOME", ".local/share");
}

} // namespace bvlc
