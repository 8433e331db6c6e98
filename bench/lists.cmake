# bench_lists: the window's picture list at 100,000 rows against the core's ShowCategory
# (run by bench/lists.sh).
add_executable(bench_lists ${CMAKE_CURRENT_LIST_DIR}/lists_bench.cpp)
vorkel_target_defaults(bench_lists)
target_link_libraries(bench_lists PRIVATE vorkel_gui)
