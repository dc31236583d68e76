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
  # KELVANE_UNITY compiles the sources in batches: one look at the shared
  # headers serves a batch. Names kept to a file (anonymous namespaces,
  # statics, using-directives) must therefore differ across its folder.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${KELVANE_UNITY} UNITY_BUILD_BATCH_SIZE 16)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_WX)
    kelvane_use_wx(${name})
  endif()
endfunction()

# kelvane_pch_anchor(<name> HEADERS <headers>... [DEPS <targets>...] [OPTIONS <options>...])
# A small library that builds one precompiled header for other targets to reuse
# (target_precompile_headers REUSE_FROM): it is compiled once, not per target.
# Users must be compiled with the same options, or GCC ignores the header.
function(kelvane_pch_anchor name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS;OPTIONS" ${ARGN})
  # Written only when it changes: a new time stamp on each configure would
  # compile the anchors again on every run of scripts/test.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}_anchor.cpp CONTENT "// anchor for a shared precompiled header\n")
  add_library(${name} STATIC ${CMAKE_BINARY_DIR}/${name}_anchor.cpp)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  kelvane_pch_preprocess(${name})
endfunction()

function(kelvane_reuse_pch target pch)
  target_precompile_headers(${target} REUSE_FROM ${pch})
  kelvane_pch_preprocess(${target})
endfunction()

# ccache needs the header named in the preprocessed text to cache its users.
function(kelvane_pch_preprocess target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# wxWidgets, with the shared precompiled header of the libraries unless the
# caller brings its own.
function(kelvane_use_wx target)
  cmake_parse_arguments(ARG "NO_PCH" "" "" ${ARGN})
  if(NOT TARGET kelvane_wx)
    find_package(wxWidgets REQUIRED COMPONENTS webview html core base net)
    add_library(kelvane_wx INTERFACE)
    target_include_directories(kelvane_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
    target_compile_definitions(kelvane_wx INTERFACE ${wxWidgets_DEFINITIONS})
    target_compile_options(kelvane_wx INTERFACE ${wxWidgets_CXX_FLAGS})
    target_link_libraries(kelvane_wx INTERFACE ${wxWidgets_LIBRARIES})
    kelvane_pch_anchor(kelvane_wx_pch HEADERS <wx/wx.h> DEPS kelvane_wx)
  endif()
  target_link_libraries(${target} PUBLIC kelvane_wx)
  if(NOT ARG_NO_PCH)
    kelvane_reuse_pch(${target} kelvane_wx_pch)
  endif()
endfunction()

# kelvane_test(<folder> DEPS <targets>... [WX] [LONG])
# One GoogleTest program per folder of tests/, from every .cpp in it. LONG: its
# whole run is among the longest, and starts before the others', so that a
# pass does not end waiting for a long program started last.
function(kelvane_test folder)
  cmake_parse_arguments(ARG "WX;LONG" "" "DEPS" ${ARGN})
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
  # In batches as the libraries are (KELVANE_UNITY). The fixtures that files keep
  # to themselves then sit in another file's text, which GCC would warn about.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${KELVANE_UNITY} UNITY_BUILD_BATCH_SIZE 16)
  if(KELVANE_UNITY)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  set(main kelvane_test_main)
  if(ARG_WX)
    set(main kelvane_window_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kelvane_testsupport ${main} GTest::gtest GTest::gmock)
  # Test code gains nothing from optimisation, which would cost most of the
  # build's time; the shared headers come precompiled at the same level.
  target_compile_options(${name} PRIVATE -O0)
  set(pch kelvane_test_pch)
  set(headers <gtest/gtest.h> <gmock/gmock.h>)
  set(deps GTest::gtest GTest::gmock kelvane_testsupport)
  if(ARG_WX)
    kelvane_use_wx(${name} NO_PCH)
    set(pch kelvane_wx_test_pch)
    list(PREPEND headers <wx/wx.h>)
    list(APPEND deps kelvane_wx)
  endif()
  if(NOT TARGET ${pch})
    kelvane_pch_anchor(${pch} HEADERS ${headers} DEPS ${deps} OPTIONS -O0)
  endif()
  kelvane_reuse_pch(${name} ${pch})
  set(environment "KELVANE_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${folder}
    PROPERTIES ENVIRONMENT "${environment}" LABELS single
    DISCOVERY_TIMEOUT 60)
  # The whole program in one process, in random order (scripts/test --whole):
  # a test that leans on what an earlier one left behind fails here, while the
  # one-test-per-process runs above would hide it.
  add_test(NAME whole.${name} COMMAND ${name} --gtest_shuffle
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  # Its tests run one after another, each bounded by its own waits: on a busy
  # machine the window programs' runs outlast the limit of a single test.
  set_tests_properties(whole.${name} PROPERTIES LABELS whole ENVIRONMENT "${environment}" TIMEOUT 1800)
  if(ARG_LONG)
    # ctest starts the costliest first when it knows no times of earlier runs.
    set_tests_properties(whole.${name} PROPERTIES COST 1000)
  endif()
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
    target_link_libraries(fuzz_${name} PRIVATE kelvane_fuzz_replay)
    add_test(NAME fuzz.${name} COMMAND fuzz_${name} ${seeds})
  endif()
endfunction()

# kelvane_program(<target>)
# One of the three programs: built into KELVANE_PROGRAM_DIR and installed into
# <prefix>/bin, beside the other two.
function(kelvane_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KELVANE_PROGRAM_DIR})
  install(TARGETS ${target} RUNTIME DESTINATION bin)
endfunction()

# kelvane_help_pages(<folder>)
# The shipped help pages (app/help) copied into <folder>/help, where a program
# in <folder> looks for them.
function(kelvane_help_pages folder)
  set(source ${PROJECT_SOURCE_DIR}/app/help)
  file(GLOB_RECURSE pages CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.html)
  foreach(page IN LISTS pages)
    configure_file(${source}/${page} ${folder}/help/${page} COPYONLY)
  endforeach()
endfunction()
