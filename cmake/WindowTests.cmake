# The program's window driven from outside under Wine: the real Quelmora.exe
# with the stand-in diagnostic tool of the test prefix. Needs an X display
# (xvfb-run when there is none). Comes after Testing.cmake, whose prefix
# fixture, environment and path helper it uses.
if(WIN32)
  add_library(quelmora_window_driver STATIC tests/ui/window_driver.cpp)
  target_include_directories(quelmora_window_driver PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(quelmora_window_driver PUBLIC comctl32)

  add_executable(window_tests tests/ui/window_driver_test.cpp)
  target_link_libraries(window_tests PRIVATE quelmora_window_driver GTest::gtest_main)
  quelmora_test_path(window_program "$<TARGET_FILE:Quelmora>")
  quelmora_test_path(window_report_dump "$<TARGET_FILE:report-dump>")
  target_compile_definitions(window_tests PRIVATE
      QUELMORA_PROGRAM="${window_program}"
      QUELMORA_REPORT_DUMP="${window_report_dump}"
      QUELMORA_FIXTURE_DIR="${FIXTURE_DIR}"
      QUELMORA_SHARED_REPORTS_DIR="${SHARED_REPORTS_DIR}")
  # The programs it starts are built with it.
  add_dependencies(window_tests Quelmora report-dump fake_dxdiag)
  add_test(NAME window_tests COMMAND window_tests)
  set_tests_properties(window_tests PROPERTIES FIXTURES_REQUIRED wine
                       ENVIRONMENT "${QUELMORA_WINE_ENV}")

  # Drives the window for scripts/screenshots.sh.
  add_executable(screenshot_pilot tests/ui/screenshot_pilot.cpp)
  target_link_libraries(screenshot_pilot PRIVATE quelmora_window_driver)
  target_link_options(screenshot_pilot PRIVATE -municode)
endif()
