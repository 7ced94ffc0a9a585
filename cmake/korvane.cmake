# Helpers shared by every subsystem's build.
#
# korvane_subsystem(NAME <lib> DIRS <dir>... [LINKS <target>...])
#   One static library per subsystem, made of the *.cpp files directly in each
#   listed folder under src/. A subsystem links only to lower ones, so a call
#   upward fails to link.
#   Tests: every <dir>/tests/*_test.cpp becomes part of the unit test program
#   test_<dir> (label "unit"); every <dir>/tests/*_wtest.cpp part of the
#   windowed program wtest_<dir> (label "window", run under Xvfb). Other
#   *.cpp files in tests/ are test support shared by both.
set(KORVANE_SRC ${CMAKE_SOURCE_DIR}/src)

# Line tables only for test programs: a failing test's stack still has
# files and lines, and full debug info of GoogleTest's templates costs a
# third of a test file's compile time.
set(KORVANE_TEST_OPTIONS $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
# The release build's test files at -O1: the game's libraries they drive
# keep their own flags, and a test file compiles in half the time.
list(APPEND KORVANE_TEST_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O1>)

# GoogleTest is nine tenths of what a test file's preprocessor reads: one
# precompiled header of it per build, shared by every test program. Not
# with a compiler launcher such as ccache, which does not cache what is
# built on a precompiled header, nor with other compilers than GCC, which
# check the macros of each program against it.
function(korvane_test_pch name)
  if(CMAKE_CXX_COMPILER_LAUNCHER OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  if(NOT TARGET korvane_test_pch)
    set(src ${CMAKE_BINARY_DIR}/korvane_test_pch.cpp)
    if(NOT EXISTS ${src})
      file(WRITE ${src} "")
    endif()
    add_library(korvane_test_pch OBJECT ${src})
    target_link_libraries(korvane_test_pch PRIVATE GTest::gtest Threads::Threads)
    target_compile_options(korvane_test_pch PRIVATE ${KORVANE_TEST_OPTIONS})
    target_precompile_headers(korvane_test_pch PRIVATE
      <gtest/gtest.h> <algorithm> <cmath> <functional> <memory> <string> <vector>)
  endif()
  target_precompile_headers(${name} REUSE_FROM korvane_test_pch)
endfunction()

# One test program of a subsystem's library, run by CTest with its label.
function(korvane_test_program name lib label)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  target_link_libraries(${name} PRIVATE ${lib} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_options(${name} PRIVATE ${KORVANE_TEST_OPTIONS})
  korvane_test_pch(${name})
  if(label STREQUAL "window")
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/cmake/window-test.sh $<TARGET_FILE:${name}>)
    # One X server of those scripts/test hands to CTest, when it does.
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS "display:1")
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 900
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

function(korvane_subsystem)
  cmake_parse_arguments(K "" "NAME" "DIRS;LINKS" ${ARGN})
  set(sources)
  foreach(dir ${K_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${KORVANE_SRC}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${K_NAME} STATIC ${sources})
  target_include_directories(${K_NAME} PUBLIC ${KORVANE_SRC})
  target_link_libraries(${K_NAME} PUBLIC ${K_LINKS})
  set_property(GLOBAL APPEND PROPERTY KORVANE_LIBS ${K_NAME})

  foreach(dir ${K_DIRS})
    string(REPLACE "/" "_" tname ${dir})
    file(GLOB support CONFIGURE_DEPENDS ${KORVANE_SRC}/${dir}/tests/*.cpp)
    file(GLOB units CONFIGURE_DEPENDS ${KORVANE_SRC}/${dir}/tests/*_test.cpp)
    file(GLOB windows CONFIGURE_DEPENDS ${KORVANE_SRC}/${dir}/tests/*_wtest.cpp)
    list(REMOVE_ITEM support ${units} ${windows} "")
    if(units)
      korvane_test_program(test_${tname} ${K_NAME} unit ${units} ${support})
    endif()
    if(windows)
      korvane_test_program(wtest_${tname} ${K_NAME} window ${windows} ${support})
      # Screenshots of every build go to one place, to be looked at.
      target_compile_definitions(wtest_${tname} PRIVATE
        KORVANE_SCREENS_DIR="${CMAKE_SOURCE_DIR}/build/screens")
    endif()
  endforeach()
endfunction()

# <folder>/<lib>_<name>.cpp becomes <prefix>_<lib>_<name>, linked to <lib> and
# the given extra targets or link options.
function(korvane_programs folder prefix)
  cmake_parse_arguments(K "" "" "LINKS;LINK_OPTIONS" ${ARGN})
  file(GLOB programs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  get_property(libs GLOBAL PROPERTY KORVANE_LIBS)
  foreach(p ${programs})
    get_filename_component(name ${p} NAME_WE)
    string(REGEX MATCH "^[a-z0-9]+" lib ${name})
    if(NOT lib IN_LIST libs)
      message(FATAL_ERROR "${folder}/${name}.cpp: no library '${lib}'")
    endif()
    add_executable(${prefix}_${name} ${p})
    target_link_libraries(${prefix}_${name} PRIVATE ${lib} ${K_LINKS})
    target_link_options(${prefix}_${name} PRIVATE ${K_LINK_OPTIONS})
  endforeach()
endfunction()

# bench/<lib>_<name>.cpp: Google Benchmark programs.
function(korvane_benchmarks)
  korvane_programs(bench bench LINKS benchmark::benchmark benchmark::benchmark_main)
endfunction()

# fuzz/<lib>_<name>.cpp: libFuzzer targets; the seed corpus of each is
# fuzz/corpus/<lib>_<name>/.
function(korvane_fuzzers)
  korvane_programs(fuzz fuzz LINK_OPTIONS -fsanitize=fuzzer)
endfunction()
