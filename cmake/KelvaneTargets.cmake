# Helpers that keep each folder's CMakeLists.txt to a few lines. Sources are
# picked up by glob (CONFIGURE_DEPENDS) so adding a file needs no list edit.

# kelvane_library(<name> [WX] [DEPS <targets>...])
# A static library from every .cpp in the calling folder and its subfolders
# (except those given in EXCLUDE_DIRS, which build libraries of their own).
function(kelvane_library name)
  cmake_parse_arguments(ARG "WX" "" "DEPS;EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS ARG_EXCLUDE_DIRS)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(NOT sources)
    # A folder whose first sources have not landed yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_WX)
    kelvane_use_wx(${name})
  endif()
endfunction()

# wxWidgets with a shared precompiled header for every target that uses it.
function(kelvane_use_wx target)
  if(NOT TARGET kelvane_wx)
    find_package(wxWidgets REQUIRED COMPONENTS webview html core base net)
    add_library(kelvane_wx INTERFACE)
    target_include_directories(kelvane_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
    target_compile_definitions(kelvane_wx INTERFACE ${wxWidgets_DEFINITIONS})
    target_compile_options(kelvane_wx INTERFACE ${wxWidgets_CXX_FLAGS})
    target_link_libraries(kelvane_wx INTERFACE ${wxWidgets_LIBRARIES})
    # The precompiled header is built once, in this small library, and reused.
    file(WRITE ${CMAKE_BINARY_DIR}/wx_pch_anchor.cpp "// anchor for the wx precompiled header\n")
    add_library(kelvane_wx_pch STATIC ${CMAKE_BINARY_DIR}/wx_pch_anchor.cpp)
    target_link_libraries(kelvane_wx_pch PUBLIC kelvane_wx)
    target_precompile_headers(kelvane_wx_pch PRIVATE <wx/wx.h>)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # ccache needs the header named in the preprocessed text to cache its users.
      target_compile_options(kelvane_wx INTERFACE -fpch-preprocess)
    endif()
  endif()
  target_link_libraries(${target} PUBLIC kelvane_wx)
  target_precompile_headers(${target} REUSE_FROM kelvane_wx_pch)
endfunction()

# kelvane_test(<folder> DEPS <targets>... [WX])
# One GoogleTest program per folder of tests/, from every .cpp in it.
function(kelvane_test folder)
  cmake_parse_arguments(ARG "WX" "" "DEPS" ${ARGN})
  foreach(dep IN LISTS ARG_DEPS)
    if(NOT TARGET ${dep})
      return()  # the folder under test has not landed yet
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${folder}")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kelvane_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_WX)
    kelvane_use_wx(${name})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${folder}
    PROPERTIES ENVIRONMENT "KELVANE_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    DISCOVERY_TIMEOUT 60)
endfunction()

# kelvane_fuzz_target(<name> SOURCE <file> DEPS <targets>...)
# With KELVANE_FUZZ a libFuzzer program; otherwise a replay program that runs
# the target over every seed file under tests/fuzz/seeds/<name>, as a test.
function(kelvane_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCE})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
  if(KELVANE_FUZZ)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    # libFuzzer writes new inputs into the first folder: a scratch one, not the seeds.
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME fuzz.${name} COMMAND fuzz_${name} -runs=2000 ${corpus} ${seeds})
  else()
    target_sources(fuzz_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/replay_main.cpp)
    add_test(NAME fuzz.${name} COMMAND fuzz_${name} ${seeds})
  endif()
endfunction()
