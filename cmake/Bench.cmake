# Benchmarks of report reading, and the generator of their inputs as files.
# The inputs: a realistic report grown from a real one (or a synthetic
# stand-in when that file is absent) and the hostile shapes. The window
# bench under Wine grows its large report with the same code.
add_library(quelmora_bench_shapes STATIC bench/report_shapes.cpp)
target_link_libraries(quelmora_bench_shapes PUBLIC quelmora_report)
target_compile_definitions(quelmora_bench_shapes PRIVATE
    QUELMORA_BENCH_DEFAULT_REPORT="${QUELMORA_SHARED_DIR}/reports/29-win11-ansi1252-es.txt")

# The rest is native only: the numbers are meant for the development machine.
if(WIN32)
  return()
endif()

add_executable(make-report-shapes bench/make_report_shapes.cpp)
target_link_libraries(make-report-shapes PRIVATE quelmora_bench_shapes)

# Timings of an instrumented build would say nothing about the program.
if(QUELMORA_SANITIZE OR QUELMORA_FUZZ)
  return()
endif()

find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  message(STATUS "Google Benchmark not found: report_bench is not built")
  return()
endif()

add_executable(report_bench bench/report_bench.cpp)
target_link_libraries(report_bench PRIVATE quelmora_bench_shapes quelmora_report
                      benchmark::benchmark)
