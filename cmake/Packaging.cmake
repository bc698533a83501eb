# The Debian package: `cpack -G DEB` in a build tree gives vantrel2_<version>_<arch>.deb.
# Included from cmake/Install.cmake, after the install rules it packs.
set(CPACK_PACKAGE_NAME vantrel2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Vantrel2 developers")
set(CPACK_PACKAGE_CONTACT "Vantrel2 developers <vantrel2@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-sliding puzzle game with a Japanese interface")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
if(NOT CPACK_GENERATOR)
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_PACKAGE_NAME vantrel2)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description; CPack puts the summary above it as the synopsis. (No straight double
# quotes in it: CPack does not carry them into the control file.)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vantrel2 (ミルトカver2.00) is a single-player puzzle on an 11 x 11 board. Slide
gems, plates and bombs: two gems of one colour that meet vanish together, a blue
or red gem vanishes into its socket, a bomb breaks a wall, and a -1 coin costs
its colour one step. Thirty stages lead to the ending; user stage files can be
opened and chained. Includes the stage editor vantrel2-editor, which draws user
stages, checks them and proves on every edit whether they can be cleared, and the
vantrel2-stage tool to check and solve stages.")
# The libraries come from the program itself (dpkg-shlibdeps); the fonts are asked for by
# name by the windows. Qt's X11 platform plugin ships in libqt6gui6 on Debian, which the
# libraries already bring.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
# Qt's own dialogs (the file dialog, the OK button) speak Japanese with these.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# A file manager knows user stage files (*.mt2) by the MIME type the package brings; the
# database that holds it is shared-mime-info's, brought up to date by its own trigger.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "shared-mime-info")

set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build.*/" "/out/" "/cmake-build.*/" "\\\\.swp$")

include(CPack)
