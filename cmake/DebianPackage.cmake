# SPDX-License-Identifier: MIT
# The Debian package, made by CPack's DEB generator from the install rules
# (make deb).  Configure the build that makes it with the prefix /usr and the
# program's directory "games": Debian installs a game's program in /usr/games.
set(POROMEA_PACKAGE_MAINTAINER "The Poromea developers <poromea@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${POROMEA_PACKAGE_MAINTAINER}")
# The libraries the program links, as dpkg-shlibdeps finds them, and the
# Japanese face the window asks for by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cat fortune, drawn the way one draws a fortune at a shrine")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Poromea 2002 (ポロメア２００２) is a small toy with a Japanese window:
press its button to draw one of twelve fortunes. Each shows a photograph of
a cat lettered with its luck rank, from the bad-luck 凶 to 大吉, and a short
piece of advice about cats signed by the person who contributed it. Press
the button again to close the window.

The program needs no network and keeps no settings.")
include(CPack)
