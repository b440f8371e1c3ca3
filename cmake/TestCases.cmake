# One CTest test per GoogleTest case. The cases are read from the sources, so
# no test program runs to list them: a Windows test program is started only
# by CTest, through the build's emulator, when its test runs.
#
#   quelmora_add_gtests(TARGET t SOURCES a.cpp ... LABELS l ... TIMEOUT seconds
#                       [WINE] [SLOW Suite.Case seconds ...])
#
# Every case gets LABELS and TIMEOUT. A case named under SLOW gets its own
# timeout and the label "slow" as well. WINE runs the cases in the build's
# Wine prefix, which the fixture "wine" makes ready first, through
# tests/support/wine-run.sh (a start that Wine fails is tried once more).
include(GoogleTest)

function(quelmora_add_gtests)
  cmake_parse_arguments(arg "WINE" "TARGET;TIMEOUT" "SOURCES;LABELS;SLOW" ${ARGN})
  gtest_add_tests(TARGET ${arg_TARGET} SOURCES ${arg_SOURCES} TEST_LIST cases)
  if(NOT cases)
    message(FATAL_ERROR "no test cases found in the sources of ${arg_TARGET}")
  endif()
  set_tests_properties(${cases} PROPERTIES
      LABELS "${arg_LABELS}" TIMEOUT ${arg_TIMEOUT}
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  if(arg_WINE)
    set_target_properties(${arg_TARGET} PROPERTIES CROSSCOMPILING_EMULATOR "${QUELMORA_WINE_RUN}")
    set_tests_properties(${cases} PROPERTIES
        FIXTURES_REQUIRED wine ENVIRONMENT "${QUELMORA_WINE_ENV}")
  endif()
  while(arg_SLOW)
    list(POP_FRONT arg_SLOW name seconds)
    if(NOT name IN_LIST cases)
      message(FATAL_ERROR "${arg_TARGET} has no test case ${name}")
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${seconds} LABELS "${arg_LABELS};slow")
  endwhile()
endfunction()
