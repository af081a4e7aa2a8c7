# The Debian package: `cpack -G DEB` in a build folder packs what `cmake --install` installs.
set(CPACK_PACKAGE_NAME ${BVLC_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Brantevo")
set(CPACK_PACKAGE_CONTACT "Brantevo <support@brantevo.com>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "check whether download links are still alive")
set(CPACK_PACKAGE_DESCRIPTION
  "Brantevo Link Checker tells whether web links, above all download links of\n"
  "file-hosting services, are still alive: paste or drop lists of links and every\n"
  "row shows whether its link is OK, dead, failing on the server side or timing\n"
  "out. The package also holds bvlc-check, a command-line checker running the\n"
  "same engine.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.brantevo.com/eng/index.html")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: Qt's X11 and Wayland platform plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's own texts (file dialogs, prompts, key names) in German; English works without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The menu and icon caches are refreshed by the triggers of desktop-file-utils and the icon theme,
# so the package needs no maintainer scripts.

include(CPack)
