# The Debian package: `cpack -G DEB` in the build folder gives
# skrivolt_<version>_amd64.deb with whatever the install rules put in place.
set(CPACK_PACKAGE_NAME skrivolt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Skrivolt)
set(CPACK_PACKAGE_CONTACT "Skrivolt <skrivolt@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the text files of GTA2 (.gxt)")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION [[
Skrivolt lists every key of a GTA2 .gxt file beside its text, lets you
change texts and key names, and writes the file back byte for byte in the
game's form. It checks the texts against the game's rules as you type and
shows a translation beside the file it is translated from.

The command-line companion skrivolt-gxt checks, describes, compares,
exports and imports .gxt files, also as CSV tables and gettext PO files.
The user interface speaks German.]])
# Installed under /usr, staged through DESTDIR, so that the install rules leave
# the desktop's caches to the package's triggers.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The programs without their debugging information.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, with their versions, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GNU gettext's PO library is loaded at the first PO file, so no link shows it;
# the version is the one whose functions the programs look up.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgettextpo0 (>= 0.21)")
# Loaded at run time, so no library dependency shows them: Qt's German texts for
# its standard buttons, and the font the list is laid out for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation2")
include(CPack)
