# Installing the game on a desktop: `cmake --install <build> [--prefix <dir>]`.
#
#   bin/vantrel2                     the launcher (packaging/vantrel2.in)
#   bin/vantrel2-editor              the stage editor
#   bin/vantrel2-stage               the stage tool
#   libexec/vantrel2                 the game itself
#   share/vantrel2/                  the stage file, the help file, examples/*.mt2
#   share/applications/, share/icons/hicolor/<N>x<N>/apps/, share/metainfo/
#   share/mime/packages/             the type of user stage files (*.mt2), opened by the editor
#   share/icons/hicolor/<N>x<N>/mimetypes/  their icon
#   share/doc/vantrel2/              README.md (with docs/screenshot.png), LICENSE, copyright
#
# The game program sits in libexec because players start it through the launcher, which gives
# it a writable folder; and from libexec the game's own help search (<program folder>/../share
# /vantrel2) lands on the installed help file even when the game is started by hand.
include(GNUInstallDirs)

set(VANTREL2_DATADIR "${CMAKE_INSTALL_DATADIR}/vantrel2")
set(VANTREL2_APPSTREAM_ID "invalid.vantrel2.vantrel2")

# The launcher finds the game and its data relative to its own folder, so the prefix given at
# install time (or a prefix moved afterwards) needs no new configure.
file(RELATIVE_PATH VANTREL2_BIN_TO_GAME "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_LIBEXECDIR}/vantrel2")
file(RELATIVE_PATH VANTREL2_BIN_TO_DATA "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/vantrel2")
configure_file(${CMAKE_CURRENT_LIST_DIR}/../packaging/vantrel2.in
               ${PROJECT_BINARY_DIR}/packaging/vantrel2 @ONLY)

if(TARGET vantrel2)
  install(TARGETS vantrel2 RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR})
  install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/vantrel2 DESTINATION ${CMAKE_INSTALL_BINDIR})

  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantrel2.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantrel2.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          RENAME ${VANTREL2_APPSTREAM_ID}.metainfo.xml)
  foreach(size 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icon/vantrel2-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME vantrel2.png)
  endforeach()
endif()

# The editor needs no folder of its own: it reads and writes the files the player names. The
# desktop learns from its entry and the MIME type that it opens user stage files (*.mt2).
if(TARGET vantrel2-editor)
  install(TARGETS vantrel2-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantrel2-editor.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantrel2-editor.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          RENAME ${VANTREL2_APPSTREAM_ID}.editor.metainfo.xml)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/vantrel2-mt2.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  foreach(size 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icon/vantrel2-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes
            RENAME application-x-vantrel2-stage.png)
  endforeach()
endif()

if(TARGET vantrel2-stage)
  install(TARGETS vantrel2-stage RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/stages/Vantrel2.stg DESTINATION ${VANTREL2_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/help/vantrel2.hlp ${PROJECT_SOURCE_DIR}/help/vantrel2-en.hlp
        DESTINATION ${VANTREL2_DATADIR})

# The sample user stages; there may be none yet. Open them from the game's load command.
file(GLOB VANTREL2_EXAMPLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.mt2)
if(VANTREL2_EXAMPLES)
  install(FILES ${VANTREL2_EXAMPLES} DESTINATION ${VANTREL2_DATADIR}/examples)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian looks for the licence under this name.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
# The README shows the screenshots by their relative names docs/screenshot.png, docs/editor.png.
install(FILES ${PROJECT_SOURCE_DIR}/docs/screenshot.png ${PROJECT_SOURCE_DIR}/docs/editor.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

include(${CMAKE_CURRENT_LIST_DIR}/Packaging.cmake)
