# A Debian package by CPack: `cpack -G DEB` in the build directory. tools/package.sh builds it
# with Debian's hardening flags, lints it and tries it out.

set(CPACK_PACKAGE_NAME quarnel)
set(CPACK_PACKAGE_VENDOR "The Quarnel developers")
set(CPACK_PACKAGE_CONTACT "The Quarnel developers <quarnel@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-block colour-matching game")
# Lines as the control file shows them, each within 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Pieces of four blocks, each block red, yellow or blue, fall into a well"
    "8 columns wide and 13 rows deep. Every run of three or more blocks of one"
    "colour in a row or a column is erased, the blocks above drop into the gap,"
    "and the drops can complete further runs."
    "Plays full screen or in a window, with the keyboard, a joystick or a game"
    "controller, and keeps the best score in the player's data directory.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/quarnel/quarnel)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories that the install makes for the package, as Debian wants them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
