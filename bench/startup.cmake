# Start-up of the whole window with one category of a million records (bench/startup.sh runs it).
if(TARGET vorkel_gui)
  add_executable(bench_startup ${CMAKE_CURRENT_SOURCE_DIR}/startup_bench.cpp)
  vorkel_target_defaults(bench_startup)
  target_link_libraries(bench_startup PRIVATE vorkel_gui)
endif()
