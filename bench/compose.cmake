# The composer's micro-benchmark (bench/compose.sh times the whole tool against its peers).
find_package(benchmark REQUIRED)
add_executable(bench_compose_resample ${CMAKE_CURRENT_LIST_DIR}/compose_resample_bench.cpp)
vorkel_target_defaults(bench_compose_resample)
target_link_libraries(bench_compose_resample PRIVATE vorkel_compose benchmark::benchmark)
