# Timings of the program's window under Wine, taken from outside: the delay
# from the diagnostic tool's end to the version shown, start-up against the
# system's Notepad, peak working set, report reading in-process. Run by
# scripts/measure-window.sh on a virtual screen with the stand-in tool
# installed. Comes after Testing.cmake, whose path helper and fixture
# folder it uses.
if(WIN32)
  add_executable(window_bench bench/window_bench.cpp)
  # It drives the program with the window tests' driver and grows its large
  # report with the report benchmarks' code.
  target_link_libraries(window_bench PRIVATE quelmora_window_driver quelmora_bench_shapes psapi)
  target_link_options(window_bench PRIVATE -municode)
  quelmora_test_path(window_bench_program "$<TARGET_FILE:Quelmora>")
  target_compile_definitions(window_bench PRIVATE
      QUELMORA_PROGRAM=L"${window_bench_program}"
      QUELMORA_FIXTURE_DIR=L"${FIXTURE_DIR}"
      QUELMORA_SHARED_REPORTS_DIR=L"${SHARED_REPORTS_DIR}")
  # The programs it starts are built with it.
  add_dependencies(window_bench Quelmora fake_dxdiag)
endif()
