# Previews: a click on a picture to the pane drawn and to the full-screen preview shown, against
# libvips's thumbnail to the same size in the same process (bench/preview.sh). Built when the
# libvips headers are there (libvips-dev, a bench package).
pkg_check_modules(VIPS IMPORTED_TARGET vips)
if(VIPS_FOUND AND TARGET vorkel_gui_shell)
  add_executable(bench_preview ${CMAKE_CURRENT_LIST_DIR}/preview_bench.cpp)
  vorkel_target_defaults(bench_preview)
  target_link_libraries(bench_preview PRIVATE vorkel_gui_shell PkgConfig::VIPS)
endif()
