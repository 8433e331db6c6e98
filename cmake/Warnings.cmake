# The warning set and Qt defines every target of ours gets.
function(vorkel_target_defaults target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor
    -Woverloaded-virtual -Wcast-align -Wnull-dereference -Wformat=2
    -Wimplicit-fallthrough -Wmissing-declarations -Wundef
    -Wold-style-cast -Wsuggest-override -Wextra-semi)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      -Wduplicated-cond -Wduplicated-branches -Wlogical-op -Wuseless-cast)
  endif()
  if(VORKEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE
    QT_NO_KEYWORDS
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_USE_QSTRINGBUILDER
    QT_DISABLE_DEPRECATED_UP_TO=0x060400)
endfunction()

# A GoogleTest executable registered with CTest.
function(vorkel_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  vorkel_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VORKEL_TESTDATA_DIR="${VORKEL_TESTDATA_DIR}"
    VORKEL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# One folder of src/core as a static library; DEPS are the core folders it may use.
function(vorkel_add_core_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_library(vorkel_${name} STATIC ${L_SOURCES})
  vorkel_target_defaults(vorkel_${name})
  target_include_directories(vorkel_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  set(deps)
  foreach(d IN LISTS L_DEPS)
    list(APPEND deps vorkel_${d})
  endforeach()
  target_link_libraries(vorkel_${name} PUBLIC ${deps} Qt6::Core ${L_LIBS})
endfunction()
