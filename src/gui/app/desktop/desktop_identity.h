#pragma once

namespace bvlc {

// The reverse-DNS name of the desktop entry, the AppStream metainfo and the icon; the launcher
// groups the windows with the entry through it (Wayland app id) and through the window class.
extern const char DesktopApplicationId[];

// The class part of the windows' WM_CLASS, the desktop entry's StartupWMClass.
inline constexpr char WindowClassName[] = "BvLinkChecker";

// Gives the application object the program's name, version and desktop identity. Needs the
// application object.
void setDesktopIdentity();

} // namespace bvlc
