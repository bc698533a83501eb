# Core tests: game/ and files/, no Qt.
add_executable(vantrel2-core-tests
  game/ScriptedPlatform.cpp
  game/GameFixture.cpp
  game/BoardTest.cpp
  game/BoardPaintTest.cpp
  game/SlideEngineTest.cpp
  game/SelectionTest.cpp
  game/KeyboardTest.cpp
  game/ProgressionTest.cpp
  game/EndingTest.cpp
  game/CommandsTest.cpp
  game/SettingsTest.cpp
  game/OptionsDialogTest.cpp
  game/MessageTextTest.cpp
  game/PlayAidTest.cpp
  game/LanguageTest.cpp
  game/PlayAidsTest.cpp
  game/PlayRecordTest.cpp
  game/PlacementTest.cpp
  game/HelpTest.cpp
  files/NumberTest.cpp
  files/ItemReaderTest.cpp
  files/StageFileTest.cpp
  files/SettingsFileTest.cpp
  files/StageLinkTest.cpp
  files/SafeFileTest.cpp
  files/FoldersTest.cpp
)
target_link_libraries(vantrel2-core-tests PRIVATE vantrel2testsupport GTest::gtest GTest::gtest_main)
target_include_directories(vantrel2-core-tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(vantrel2-core-tests PRIVATE
  VANTREL2_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  VANTREL2_STAGES="${PROJECT_SOURCE_DIR}/stages")
gtest_discover_tests(vantrel2-core-tests DISCOVERY_TIMEOUT 60)
