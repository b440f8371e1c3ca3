# The libFuzzer targets (clang only): report reading, and report-dump's JSON
# line. The report libraries get coverage instrumentation and the
# sanitizers; whatever links them gets the sanitizer runtimes. Undefined
# behaviour stops the run so that the fuzzer sees it.
if(NOT QUELMORA_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QUELMORA_FUZZ needs clang; configure with the fuzz preset")
endif()

set(QUELMORA_FUZZ_SANITIZERS
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

foreach(library quelmora_report quelmora_dump)
  target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link ${QUELMORA_FUZZ_SANITIZERS})
  target_link_options(${library} INTERFACE -fsanitize=address,undefined)
endforeach()

foreach(target report_fuzzer json_fuzzer)
  add_executable(${target} tests/fuzz/${target}.cpp)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer ${QUELMORA_FUZZ_SANITIZERS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE quelmora_dump)
endforeach()
