# The INI store against GLib's GKeyFile (bench/ini.sh runs it).
pkg_check_modules(VORKEL_GLIB REQUIRED IMPORTED_TARGET GLOBAL glib-2.0)
add_executable(bench_ini ${CMAKE_CURRENT_SOURCE_DIR}/ini_bench.cpp)
vorkel_target_defaults(bench_ini)
target_link_libraries(bench_ini PRIVATE vorkel_ini PkgConfig::VORKEL_GLIB)
