# The built-in series, the sample user stages, the solver and the stage checker.
add_executable(vantrel2-stage-tests
  stages/CheckerTest.cpp
  stages/GeneratorTest.cpp
  stages/SeriesTest.cpp
  stages/SolverTest.cpp
  stages/ToolTest.cpp
)
target_link_libraries(vantrel2-stage-tests PRIVATE vantrel2stage vantrel2testsupport GTest::gtest_main)
target_compile_definitions(vantrel2-stage-tests PRIVATE
  VANTREL2_STAGE_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/stages"
  VANTREL2_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VANTREL2_STAGE_TOOL="$<TARGET_FILE:vantrel2-stage>")
add_dependencies(vantrel2-stage-tests vantrel2-stage)
gtest_discover_tests(vantrel2-stage-tests DISCOVERY_TIMEOUT 60)
