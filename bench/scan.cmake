# bench_scan: CompareFolder, ScanFolder and CollectCandidates per file (run by bench/scan.sh).
if(NOT TARGET benchmark::benchmark)
  find_package(benchmark REQUIRED)
endif()
add_executable(bench_scan ${CMAKE_CURRENT_LIST_DIR}/scan_bench.cpp)
vorkel_target_defaults(bench_scan)
target_link_libraries(bench_scan PRIVATE vorkel_catalogue benchmark::benchmark)
target_compile_definitions(bench_scan PRIVATE VORKEL_TESTDATA_DIR="${VORKEL_TESTDATA_DIR}")
