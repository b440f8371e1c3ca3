# The program's window driven from outside: the real Quelmora.exe with the
# stand-in diagnostic tool, under Wine (the test prefix's; an X display is
# needed, xvfb-run when there is none) or on Windows itself (the one
# QUELMORA_TEST_TOOL names; the desktop of the session). Comes after
# Testing.cmake, whose fixture, environment and path helper it uses.
if(NOT WIN32)
  return()
endif()

add_library(quelmora_window_driver STATIC tests/ui/window_driver.cpp)
target_include_directories(quelmora_window_driver PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(quelmora_window_driver PUBLIC quelmora_report comctl32)

set(WINDOW_TEST_SOURCES
    tests/ui/check_window_test.cpp
    tests/ui/keyboard_test.cpp
    tests/ui/layout_test.cpp
    tests/ui/look_test.cpp
    tests/ui/home_link_test.cpp
    tests/ui/accessibility_test.cpp
    tests/ui/unplanned_end_test.cpp
    tests/ui/real_tool_window_test.cpp)
add_executable(window_tests tests/ui/window_test.cpp tests/ui/screen_pixels.cpp
               tests/ui/accessibility_reader.cpp ${WINDOW_TEST_SOURCES})
target_link_libraries(window_tests PRIVATE quelmora_window_driver GTest::gtest_main oleacc ole32
                      oleaut32 uxtheme)
quelmora_test_path(window_program "$<TARGET_FILE:Quelmora>")
quelmora_test_path(window_report_dump "$<TARGET_FILE:report-dump>")
target_compile_definitions(window_tests PRIVATE
    QUELMORA_PROGRAM="${window_program}"
    QUELMORA_REPORT_DUMP="${window_report_dump}"
    QUELMORA_HOME_PAGE="${QUELMORA_HOME_PAGE}"
    QUELMORA_FIXTURE_DIR="${FIXTURE_DIR}"
    QUELMORA_SHARED_REPORTS_DIR="${SHARED_REPORTS_DIR}")
if(QUELMORA_TEST_SWITCHES)
  target_compile_definitions(window_tests PRIVATE QUELMORA_PROGRAM_HAS_TEST_SWITCHES)
endif()
# The programs it starts are built with it.
add_dependencies(window_tests Quelmora report-dump fake_dxdiag fake_browser)

# The executables' resources, read as the system reads them: this build's
# program and, when this is not the shipped build, the shipped 32-bit one.
set(RESOURCE_TEST_SOURCES tests/resources/executable_resources_test.cpp)
add_executable(resource_tests ${RESOURCE_TEST_SOURCES})
target_link_libraries(resource_tests PRIVATE quelmora_report GTest::gtest_main version)
target_include_directories(resource_tests PRIVATE ${CMAKE_SOURCE_DIR})
set(product_program "")
if(QUELMORA_PRODUCT_DIR)
  quelmora_test_path(product_program "${QUELMORA_PRODUCT_DIR}/Quelmora.exe")
endif()
target_compile_definitions(resource_tests PRIVATE
    QUELMORA_PROGRAM="${window_program}"
    QUELMORA_PRODUCT_PROGRAM="${product_program}")
add_dependencies(resource_tests Quelmora)

if(QUELMORA_STAND_IN_TESTS)
  quelmora_add_gtests(TARGET window_tests SOURCES ${WINDOW_TEST_SOURCES}
                      LABELS wine window TIMEOUT 60 WINE
                      SLOW WindowTest.RealReportsShowWhatReportDumpReads 150
                           RealToolWindowTest.TheSystemsOwnToolsVersionShows 180
                           WindowTest.ClosingWhileTheToolRunsStopsItAndRemovesTheReport 90
                           WindowTest.ActivatingAgainStartsNoSecondCheck 90
                           WindowTest.StatusMovesEveryHalfSecondAndTheBarWrapsToOne 90
                           WindowTest.ClosingInEachPhaseEndsCleanly 60
                           WindowTest.OutcomeOfTheCheckShowsInTheWindow 60
                      # Where the 32-bit program could differ: callbacks and
                      # structures at the system's edge, a check from start to
                      # end, keys, closing, the session's end, the layout.
                      SHIPPED WindowTest.OutcomeOfTheCheckShowsInTheWindow
                              WindowTest.TheLargestRealReportShowsWhatReportDumpReads
                              WindowTest.ToolStartsHiddenWithTheProgramsEnvironmentAndDirectory
                              WindowTest.PagesHaveTheirCaptionsAndKeysSelectThem
                              WindowTest.ClosingWhileTheToolRunsStopsItAndRemovesTheReport
                              WindowTest.EndOfSessionStopsTheCheckOnlyWhenTheSessionEnds
                              LayoutTest.RectanglesAt96PixelsPerInchAreScaled)
endif()
if(QUELMORA_WINDOWS_TESTS)
  quelmora_add_gtests(TARGET resource_tests SOURCES ${RESOURCE_TEST_SOURCES}
                      LABELS wine TIMEOUT 30 WINE
                      SHIPPED ExecutableResources.ManifestAsksForThemedControlsAndNoElevation
                              ExecutableResources.MainIconHas48And32And16PixelImagesAt32Bits
                              ExecutableResources.VersionInformationNamesTheProduct
                              ExecutableResources.ShippedProgramIsA32BitGuiExecutable)
endif()

# Drives the window for scripts/screenshots.sh.
add_executable(screenshot_pilot tests/ui/screenshot_pilot.cpp)
target_link_libraries(screenshot_pilot PRIVATE quelmora_window_driver)
target_link_options(screenshot_pilot PRIVATE -municode)
