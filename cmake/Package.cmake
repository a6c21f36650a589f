# The Debian package, made by CPack from the install rules (cmake/Install.cmake):
#
#   cmake --build build-release && (cd build-release && cpack -G DEB)
#
# gives roomescape_<version>_<arch>.deb. The libraries it needs are worked out from the program
# by dpkg-shlibdeps when the package is made; only what no library link shows is named here.

set(CPACK_PACKAGE_NAME "roomescape")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${ROOMESCAPE_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${ROOMESCAPE_DEVELOPER} <roomescape@ourstudio.invalid>"
    CACHE STRING "The package's maintainer, name and e-mail address")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "room-escape puzzle game of fifty rooms")
# The long description, in lines of under 80 columns as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Each of the fifty rooms is a full-screen picture: touch it to change the\n"
    "room, find the things that go into the inventory bar, crack keypad codes,\n"
    "set letter, digit, colour and turning wheels, sort objects into bins, and\n"
    "open the door to the next room.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ROOMESCAPE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game's font ships inside its assets; the links in the menu (walkthrough, store pages) open
# through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# The pictures are JPEG and PNG already; gzip packs the rest as well as slower compressors.
set(CPACK_DEBIAN_COMPRESSION_TYPE "gzip")

set(CPACK_GENERATOR "DEB")
include(CPack)
