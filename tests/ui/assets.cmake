# Checks the committed pictures in assets/ (sizes, colours, transparency, the
# ending's dark credit corner). Needs no generator run.
find_package(Qt6 REQUIRED COMPONENTS Gui Test)

add_executable(vantrel2-assets-test ${CMAKE_CURRENT_LIST_DIR}/AssetsTest.cpp)
set_target_properties(vantrel2-assets-test PROPERTIES AUTOMOC ON)
target_compile_features(vantrel2-assets-test PRIVATE cxx_std_20)
target_link_libraries(vantrel2-assets-test PRIVATE Qt6::Gui Qt6::Test)
get_filename_component(VANTREL2_ASSETS_TEST_SOURCE "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
target_compile_definitions(vantrel2-assets-test PRIVATE VANTREL2_SOURCE_DIR="${VANTREL2_ASSETS_TEST_SOURCE}")

add_test(NAME assets COMMAND vantrel2-assets-test)
set_tests_properties(assets PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
