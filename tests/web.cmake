# The browser version (web/): the page is built with Emscripten by web/build and driven in
# headless Chromium by web/tests/*.test.mjs. The page is built once into build/web beside the
# build trees, so ./test --sanitize reuses what ./test built.
find_program(VANTREL2_NODE node REQUIRED)
set(VANTREL2_WEB_SITE "${PROJECT_SOURCE_DIR}/build/web/site")

add_test(NAME web-build
  COMMAND "${PROJECT_SOURCE_DIR}/web/build" --out "${VANTREL2_WEB_SITE}")
# A first build makes Emscripten's own libraries too (a few minutes on two cores).
set_tests_properties(web-build PROPERTIES FIXTURES_SETUP web-site TIMEOUT 1800)

foreach(suite play files windows menus safety offline screen language aids)
  add_test(NAME web-${suite}
    COMMAND "${VANTREL2_NODE}" --test "${PROJECT_SOURCE_DIR}/web/tests/${suite}.test.mjs")
  # The ending is reached by playing the last stage with the stage tool's solution.
  set_tests_properties(web-${suite} PROPERTIES
    FIXTURES_REQUIRED web-site TIMEOUT 300
    ENVIRONMENT "VANTREL2_WEB_SITE=${VANTREL2_WEB_SITE};VANTREL2_STAGE_TOOL=$<TARGET_FILE:vantrel2-stage>")
endforeach()

# The check of web/package-lock.json's "engines" that scripts/install-deps runs before npm.
add_test(NAME web-node-engines
  COMMAND "${VANTREL2_NODE}" --test "${PROJECT_SOURCE_DIR}/web/tests/node-engines.test.mjs")

# What the browser build brings in place of its C libraries' missing parts, checked natively
# against the C and C++ libraries the desktop game uses.
add_custom_command(
  OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/web/cp932-table.inc"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/web"
  COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/web/tools/cp932-table.py"
          "${CMAKE_CURRENT_BINARY_DIR}/web/cp932-table.inc"
  DEPENDS "${PROJECT_SOURCE_DIR}/web/tools/cp932-table.py")
add_executable(vantrel2-web-compat-tests
  web/Cp932Test.cpp
  web/FromCharsTest.cpp
  "${PROJECT_SOURCE_DIR}/web/src/compat/Cp932.cpp"
  "${PROJECT_SOURCE_DIR}/web/src/compat/FromChars.cpp"
  "${CMAKE_CURRENT_BINARY_DIR}/web/cp932-table.inc")
target_include_directories(vantrel2-web-compat-tests PRIVATE
  "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/web")
target_link_libraries(vantrel2-web-compat-tests PRIVATE GTest::gtest GTest::gtest_main)
gtest_discover_tests(vantrel2-web-compat-tests DISCOVERY_TIMEOUT 60)


# The play aid's messages between the page's two modules, read and written natively as both
# modules do it.
add_executable(vantrel2-web-aid-tests web/AidTextTest.cpp "${PROJECT_SOURCE_DIR}/web/src/AidText.cpp")
target_include_directories(vantrel2-web-aid-tests PRIVATE "${PROJECT_SOURCE_DIR}")
target_link_libraries(vantrel2-web-aid-tests PRIVATE vantrel2testsupport GTest::gtest GTest::gtest_main)
gtest_discover_tests(vantrel2-web-aid-tests DISCOVERY_TIMEOUT 60)
