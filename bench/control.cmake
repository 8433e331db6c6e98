# Times a change of the X11 root window's wallpaper from a command or a click (bench/control.sh
# runs it). Built only where XTest's xcb library is installed (a bench package).
pkg_check_modules(VORKEL_XCB_XTEST IMPORTED_TARGET xcb xcb-xtest)
if(VORKEL_XCB_XTEST_FOUND)
  add_executable(bench_root_change ${CMAKE_CURRENT_LIST_DIR}/root_change_bench.cpp)
  vorkel_target_defaults(bench_root_change)
  target_link_libraries(bench_root_change PRIVATE PkgConfig::VORKEL_XCB_XTEST)
endif()
