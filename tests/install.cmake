# Installing on a desktop: the layout under a scratch prefix, the launcher, one headless start
# of the installed game, the desktop entry, the metadata and the Debian package.
# It reads the build tree only and writes to its own temporary folder, so ctest may run it in
# any order beside the other tests, once the build is done.
if(VANTREL2_BUILD_UI)
  add_test(NAME install
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/check-install.sh
                   ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION}
                   ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND})
  set_tests_properties(install PROPERTIES TIMEOUT 120)
endif()
