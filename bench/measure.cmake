# Picture measuring over a folder (bench/measure.sh times it against gm identify and vipsheader).
add_executable(bench_measure ${CMAKE_CURRENT_LIST_DIR}/measure_bench.cpp)
vorkel_target_defaults(bench_measure)
target_link_libraries(bench_measure PRIVATE vorkel_imaging)
