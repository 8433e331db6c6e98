# Adding a folder as a category against gm identify -ping, and through the window with its paint
# gaps when the GUI is built (run by bench/add_folder.sh).
add_executable(bench_add_folder ${CMAKE_CURRENT_LIST_DIR}/add_folder_bench.cpp)
vorkel_target_defaults(bench_add_folder)
target_link_libraries(bench_add_folder PRIVATE vorkel_editing)
target_compile_definitions(bench_add_folder PRIVATE VORKEL_TESTDATA_DIR="${VORKEL_TESTDATA_DIR}")
if(TARGET vorkel_gui)
  target_sources(bench_add_folder PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_paint_gaps.cpp)
  target_link_libraries(bench_add_folder PRIVATE vorkel_gui)
  target_compile_definitions(bench_add_folder PRIVATE VORKEL_BENCH_WINDOW)
endif()
