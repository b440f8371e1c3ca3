# report-dump on Linux carries the C++ runtime (libstdc++, libgcc) and the
# encoding detector (libuchardet, itself C++) inside it, as the Windows
# programs do: at start-up the dynamic loader then maps and relocates the C
# library alone (docs/performance.md), and the Debian package depends on
# libc6 only. The test programs and the other tools link the shared
# libraries, and so does everything in the sanitizer and fuzzing builds,
# whose runtimes stand in for parts of the C++ runtime: none of them ships.
#
# Sets QUELMORA_UCHARDET, what the report library links for the detector:
# Debian's archive (libuchardet-dev) in a target marked by
# quelmora_carry_runtime(), the shared library in every other.
if(QUELMORA_SANITIZE OR QUELMORA_FUZZ)
  set(QUELMORA_UCHARDET PkgConfig::UCHARDET)
  function(quelmora_carry_runtime target)
  endfunction()
  return()
endif()

find_library(QUELMORA_UCHARDET_ARCHIVE NAMES libuchardet.a HINTS ${UCHARDET_LIBRARY_DIRS}
             NO_CACHE)
if(NOT QUELMORA_UCHARDET_ARCHIVE)
  message(FATAL_ERROR "libuchardet.a not found (Debian's libuchardet-dev holds it): "
                      "report-dump links the encoding detector statically")
endif()
# Read on the program being linked, not on the library that links it.
set(QUELMORA_UCHARDET
    "$<IF:$<BOOL:$<TARGET_PROPERTY:QUELMORA_CARRIES_RUNTIME>>,${QUELMORA_UCHARDET_ARCHIVE},PkgConfig::UCHARDET>")

function(quelmora_carry_runtime target)
  set_target_properties(${target} PROPERTIES QUELMORA_CARRIES_RUNTIME ON)
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
endfunction()
