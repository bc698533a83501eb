# Broken and enormous background pictures (LoadPicture), under a headless Qt.
find_package(GTest REQUIRED)
include(GoogleTest)
add_executable(vantrel2-picture-fault-tests ${CMAKE_CURRENT_LIST_DIR}/PictureFaultTest.cpp)
target_link_libraries(vantrel2-picture-fault-tests PRIVATE vantrel2ui GTest::gtest)
gtest_discover_tests(vantrel2-picture-fault-tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
