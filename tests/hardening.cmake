# Hardening: the fuzz targets, their replay over the committed corpora and crash fixtures, and
# the fault and long random play tests.
#
# With VANTREL2_FUZZ=ON (clang only, see ./fuzz) the targets are built as libFuzzer programs;
# otherwise each is built with a small driver that replays the files of its folders under ctest.
option(VANTREL2_FUZZ "Build the fuzz targets as libFuzzer programs (clang)" OFF)

set(VANTREL2_FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
set(VANTREL2_FUZZ_TARGETS item-reader stage-record user-stage settings stage-check share-link
                          raw-items)
set(_fuzz_item-reader_sources fuzz/ItemReaderFuzz.cpp)
set(_fuzz_stage-record_sources fuzz/StageRecordFuzz.cpp)
set(_fuzz_user-stage_sources fuzz/UserStageFuzz.cpp)
set(_fuzz_settings_sources fuzz/SettingsFuzz.cpp game/ScriptedPlatform.cpp)
# The editor's reading of a file is its document's, plain C++ on the core, built here as well
# so that the fuzz build needs no Qt.
set(_fuzz_stage-check_sources fuzz/StageCheckFuzz.cpp ${PROJECT_SOURCE_DIR}/editor/StageDocument.cpp)
set(_fuzz_stage-check_libraries)
set(_fuzz_share-link_sources fuzz/ShareLinkFuzz.cpp)
set(_fuzz_raw-items_sources fuzz/RawItemsFuzz.cpp)

foreach(target IN LISTS VANTREL2_FUZZ_TARGETS)
  if(VANTREL2_FUZZ)
    set(exe vantrel2-fuzz-${target})
    add_executable(${exe} ${_fuzz_${target}_sources})
    target_compile_options(${exe} PRIVATE -fsanitize=fuzzer)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
  else()
    set(exe vantrel2-replay-${target})
    add_executable(${exe} ${_fuzz_${target}_sources} fuzz/ReplayMain.cpp)
    add_test(NAME fuzz-replay-${target}
             COMMAND ${exe} ${VANTREL2_FUZZ_DIR}/corpus/${target}
                     ${VANTREL2_FUZZ_DIR}/regressions/${target})
    set_tests_properties(fuzz-replay-${target} PROPERTIES TIMEOUT 300)
  endif()
  target_link_libraries(${exe} PRIVATE ${_fuzz_${target}_libraries} vantrel2testsupport)
  target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
endforeach()

if(NOT VANTREL2_FUZZ)
  # The settings writer that the interrupted-write test kills at random moments.
  add_executable(vantrel2-settings-writer hardening/helpers/SettingsWriter.cpp)
  target_link_libraries(vantrel2-settings-writer PRIVATE vantrel2core)
  target_include_directories(vantrel2-settings-writer PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

  add_executable(vantrel2-hardening-tests
    game/ScriptedPlatform.cpp
    game/GameFixture.cpp
    hardening/BoundedReadingTest.cpp
    hardening/FaultTest.cpp
    hardening/InterruptedWriteTest.cpp
    hardening/RandomPlayTest.cpp
  )
  add_dependencies(vantrel2-hardening-tests vantrel2-settings-writer vantrel2-stage)
  target_link_libraries(vantrel2-hardening-tests PRIVATE vantrel2testsupport GTest::gtest
                        GTest::gtest_main)
  target_include_directories(vantrel2-hardening-tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(vantrel2-hardening-tests PRIVATE
    VANTREL2_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    VANTREL2_HARDENING_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/hardening/fixtures"
    VANTREL2_STAGES="${PROJECT_SOURCE_DIR}/stages"
    VANTREL2_SETTINGS_WRITER="$<TARGET_FILE:vantrel2-settings-writer>"
    VANTREL2_STAGE_TOOL="$<TARGET_FILE:vantrel2-stage>")
  gtest_discover_tests(vantrel2-hardening-tests DISCOVERY_TIMEOUT 60)

  # The order of a save's fsync and rename calls: the program's own calls of both are wrapped
  # at link time, so the test sees each one before the system does (as root too).
  add_executable(vantrel2-sync-order-tests hardening/SyncOrderTest.cpp)
  target_link_libraries(vantrel2-sync-order-tests PRIVATE vantrel2testsupport GTest::gtest
                        GTest::gtest_main)
  target_link_options(vantrel2-sync-order-tests PRIVATE -Wl,--wrap=fsync -Wl,--wrap=rename)
  gtest_discover_tests(vantrel2-sync-order-tests DISCOVERY_TIMEOUT 60)
endif()
