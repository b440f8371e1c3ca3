# GoogleTest: Debian's package natively, built from Debian's sources for MinGW.
if(WIN32)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()

set(QUELMORA_NATIVE_REPORT_DUMP "" CACHE FILEPATH
    "A native report-dump whose output the Windows one must match byte for byte")

# Paths handed to tests: Wine reaches the Linux file system through drive Z:.
function(quelmora_test_path out path)
  if(WIN32)
    set(${out} "Z:${path}" PARENT_SCOPE)
  else()
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()

quelmora_test_path(FIXTURE_DIR "${CMAKE_SOURCE_DIR}/tests/fixtures")
quelmora_test_path(SHARED_REPORTS_DIR "${QUELMORA_SHARED_DIR}/reports")

add_executable(report_tests ${REPORT_TEST_SOURCES})
target_link_libraries(report_tests PRIVATE quelmora_dump GTest::gtest_main)
target_compile_definitions(report_tests PRIVATE
    QUELMORA_FIXTURE_DIR="${FIXTURE_DIR}"
    QUELMORA_SHARED_REPORTS_DIR="${SHARED_REPORTS_DIR}")
add_test(NAME report_tests COMMAND report_tests)

if(WIN32)
  # Every test under Wine uses a prefix of its own inside the build tree.
  set(QUELMORA_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(QUELMORA_WINEARCH win32)
  else()
    set(QUELMORA_WINEARCH win64)
  endif()
  set(QUELMORA_WINE_ENV
      "WINEPREFIX=${QUELMORA_WINEPREFIX};WINEARCH=${QUELMORA_WINEARCH};WINELOADER=${CMAKE_CROSSCOMPILING_EMULATOR};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
  # A stand-in for the diagnostic tool, installed as the prefix's own
  # dxdiag.exe so that the program's real launch path is what gets tested.
  add_executable(fake_dxdiag tests/fake_dxdiag/fake_dxdiag.cpp)
  target_link_options(fake_dxdiag PRIVATE -mwindows -municode)
  target_include_directories(fake_dxdiag PRIVATE ${CMAKE_SOURCE_DIR})

  add_executable(check_tests ${CHECK_TEST_SOURCES})
  target_link_libraries(check_tests PRIVATE quelmora_check GTest::gtest_main)
  target_compile_definitions(check_tests PRIVATE QUELMORA_FIXTURE_DIR="${FIXTURE_DIR}")
  add_test(NAME check_tests COMMAND check_tests)

  add_executable(repeated_checks_test tests/resources/repeated_checks_test.cpp)
  target_link_libraries(repeated_checks_test PRIVATE quelmora_ui GTest::gtest_main)
  target_compile_definitions(repeated_checks_test PRIVATE
      QUELMORA_FIXTURE_DIR_W=L"${FIXTURE_DIR}")
  add_test(NAME repeated_checks_test COMMAND repeated_checks_test)

  add_test(NAME wine_prefix
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefix.sh ${QUELMORA_WINEPREFIX}
                   $<TARGET_FILE:fake_dxdiag>)
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine
                       ENVIRONMENT "${QUELMORA_WINE_ENV}")
  set_tests_properties(report_tests check_tests repeated_checks_test PROPERTIES FIXTURES_REQUIRED wine
                       ENVIRONMENT "${QUELMORA_WINE_ENV}")
endif()

# Every report, and re-encodings of it, against an independent reading.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  if(WIN32)
    set(dump_options --wine-paths)
    if(QUELMORA_NATIVE_REPORT_DUMP)
      list(APPEND dump_options --native ${QUELMORA_NATIVE_REPORT_DUMP})
    endif()
    set(dump_command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:report-dump>)
  else()
    set(dump_options)
    set(dump_command $<TARGET_FILE:report-dump>)
  endif()
  add_test(NAME report_dump_matches_reference
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/dump_reference_check.py
                   --reports ${QUELMORA_SHARED_DIR}/reports
                   --fixtures ${CMAKE_SOURCE_DIR}/tests/fixtures
                   --work ${CMAKE_BINARY_DIR}/dump-check
                   ${dump_options}
                   -- ${dump_command})
  set_tests_properties(report_dump_matches_reference PROPERTIES SKIP_RETURN_CODE 77)
  if(WIN32)
    set_tests_properties(report_dump_matches_reference PROPERTIES FIXTURES_REQUIRED wine
                         ENVIRONMENT "${QUELMORA_WINE_ENV}")
  endif()
endif()

# The shipped programs need no DLL beyond Windows' own.
if(WIN32)
  add_test(NAME imports_are_windows_only
           COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP}
                   "-DFILES=$<TARGET_FILE:Quelmora>;$<TARGET_FILE:report-dump>"
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckImports.cmake)
endif()
