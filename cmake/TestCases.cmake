# One CTest test per GoogleTest case. The cases are read from the sources, so
# no test program runs to list them: a Windows test program is started only
# by CTest, through the build's emulator, when its test runs.
#
#   quelmora_add_gtests(TARGET t SOURCES a.cpp ... LABELS l ... TIMEOUT seconds
#                       [WINE] [SLOW Suite.Case seconds ...] [SHIPPED Suite.Case ...])
#
# Every case gets LABELS and TIMEOUT. A case named under SLOW gets its own
# timeout and the label "slow" as well; one named under SHIPPED the label
# "shipped" (it runs on the shipped 32-bit build too, scripts/test-shipped.sh).
# Timeouts are multiplied by QUELMORA_TEST_TIME_SCALE, as the tests' own
# deadlines are (for a build whose tests run on a slower, emulated machine).
# WINE marks a Windows test program: under Wine it runs in the build's Wine
# prefix, which the fixture "wine" makes ready first, through
# tests/support/wine-run.sh (a start that Wine fails is tried once more); on
# Windows itself it runs directly, with the stand-in tool named in its
# environment (cmake/Testing.cmake, QUELMORA_TEST_RUN and its neighbours).
include(GoogleTest)

set(QUELMORA_TEST_TIME_SCALE 1 CACHE STRING
    "How many times longer the tests' timeouts and deadlines are, for a slow machine")

# seconds times QUELMORA_TEST_TIME_SCALE
function(quelmora_scaled out seconds)
  math(EXPR scaled "${seconds} * ${QUELMORA_TEST_TIME_SCALE}")
  set(${out} ${scaled} PARENT_SCOPE)
endfunction()

function(quelmora_add_gtests)
  cmake_parse_arguments(arg "WINE" "TARGET;TIMEOUT" "SOURCES;LABELS;SLOW;SHIPPED" ${ARGN})
  gtest_add_tests(TARGET ${arg_TARGET} SOURCES ${arg_SOURCES} TEST_LIST cases)
  if(NOT cases)
    message(FATAL_ERROR "no test cases found in the sources of ${arg_TARGET}")
  endif()
  quelmora_scaled(timeout ${arg_TIMEOUT})
  set_tests_properties(${cases} PROPERTIES
      LABELS "${arg_LABELS}" TIMEOUT ${timeout}
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  # On Windows itself a test program starts directly, with no emulator,
  # also when that configuration is tried on Linux with a toolchain file
  # that names Wine.
  if(arg_WINE OR QUELMORA_ON_WINDOWS)
    set_target_properties(${arg_TARGET} PROPERTIES CROSSCOMPILING_EMULATOR "${QUELMORA_TEST_RUN}")
  endif()
  if(arg_WINE)
    set_tests_properties(${cases} PROPERTIES
        FIXTURES_REQUIRED "${QUELMORA_TEST_FIXTURES}" ENVIRONMENT "${QUELMORA_TEST_ENV}")
  endif()
  while(arg_SLOW)
    list(POP_FRONT arg_SLOW name seconds)
    if(NOT name IN_LIST cases)
      message(FATAL_ERROR "${arg_TARGET} has no test case ${name}")
    endif()
    quelmora_scaled(timeout ${seconds})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} LABELS "${arg_LABELS};slow")
  endwhile()
  foreach(name IN LISTS arg_SHIPPED)
    if(NOT name IN_LIST cases)
      message(FATAL_ERROR "${arg_TARGET} has no test case ${name}")
    endif()
    set_property(TEST ${name} APPEND PROPERTY LABELS shipped)
  endforeach()
endfunction()
