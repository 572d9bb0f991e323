# Shared compile settings for every Vowline target.
add_library(vowline_options INTERFACE)
target_compile_options(vowline_options INTERFACE -Wall -Wextra -Wpedantic)
if(VOWLINE_WERROR)
  # GCC 12 reports a false -Wrestrict inside std::string concatenation at -O3; keep it a warning.
  target_compile_options(vowline_options INTERFACE -Werror $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict>)
endif()
if(VOWLINE_SANITIZE)
  # Everything the tests exercise carries both sanitizers. The test files themselves (targets with
  # the VOWLINE_TEST property) carry the address sanitizer alone: the undefined-behaviour checks
  # on their assertion macros nearly double their build time and check none of the game's code.
  target_compile_options(vowline_options INTERFACE
    $<IF:$<BOOL:$<TARGET_PROPERTY:VOWLINE_TEST>>,-fsanitize=address,-fsanitize=address$<COMMA>undefined>
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(vowline_options INTERFACE -fsanitize=address,undefined)
endif()

# Unity builds: each target compiles its sources in batches, every batch one translation unit that
# includes its files one after another. Most of a file's compile time goes to generating the inline
# and template code of the headers it shares with its neighbours (the JSON, reflection and test
# macros), and a batch generates that once instead of once per file: the build takes far less CPU.
# New sources join their target's batches by themselves; nothing is listed here.
#
# The price: files of one batch share one scope. Two files of the same target that each define a
# helper of the same name in an anonymous namespace (or as `static`, or the same macro) no longer
# compile, with "redefinition of ..." naming both files. Fix it by giving the helpers distinct
# names, or by moving a helper that both need into a shared header; the unity source that holds
# the batch is <build>/<folder>/CMakeFiles/<target>.dir/Unity/unity_<n>_cxx.cxx. A file that
# cannot share a batch at all is kept out with
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# -DVOWLINE_UNITY=OFF builds every file on its own (quicker to rebuild after editing one file).
option(VOWLINE_UNITY "Compile each target's sources in batches (unity build)" ON)
set(VOWLINE_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch (0: a whole target in one)")
if(VOWLINE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${VOWLINE_UNITY_BATCH_SIZE})
endif()

# The third-party and standard headers that most files include, parsed once per target instead of
# once per file. Only headers that never change with our code belong here, so editing a file of
# ours never rebuilds a target's precompiled header.
set(VOWLINE_PRECOMPILED_HEADERS
  <algorithm> <coroutine> <filesystem> <functional> <memory> <optional> <sstream> <string>
  <string_view> <vector>
  <boost/describe.hpp> <boost/mp11.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

# The precompiled headers are built twice per build, not once per target: once for the libraries
# (and the benchmark), once for the tests, which compile with other sanitizer flags and add
# GoogleTest. Each is held by a small target of its own that every other target reuses it from;
# that works because every library and every test compiles with the same shared options.
# Test code itself does little work at run time (the libraries it calls do), so in the development
# build it is compiled without optimisation: a fifth less build time on a small machine, and the
# libraries keep the build type's level. The tests' precompiled headers are made the same way.
function(vowline_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
endfunction()

function(_vowline_pch_host host)
  if(TARGET ${host})
    return()
  endif()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${host}.cpp
       CONTENT "// Holds the precompiled headers the other targets reuse.\n")
  add_library(${host} STATIC ${PROJECT_BINARY_DIR}/${host}.cpp)
  target_link_libraries(${host} PRIVATE vowline_options Boost::headers glm::glm nlohmann_json::nlohmann_json)
  set(headers ${VOWLINE_PRECOMPILED_HEADERS})
  if(host STREQUAL "vowline_pch_test")
    set_target_properties(${host} PROPERTIES VOWLINE_TEST ON)
    vowline_test_code(${host})
    target_link_libraries(${host} PRIVATE GTest::gtest)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${host} PRIVATE ${headers})
endfunction()

# vowline_precompile(<target> [TEST]): gives a target the shared precompiled headers (and
# GoogleTest's for a test).
function(vowline_precompile target)
  if(NOT VOWLINE_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  set(host vowline_pch_library)
  if(ARG_TEST)
    set(host vowline_pch_test)
  endif()
  _vowline_pch_host(${host})
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# vowline_library(<name> SOURCES ... DEPS ...): one library per source folder, named after it.
function(vowline_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC vowline_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vowline_precompile(${name})
endfunction()

# vowline_test(<name> SOURCES ... DEPS ...): a GoogleTest executable registered with ctest.
# COST orders a parallel run: a fresh build has no timings yet, so the executables that hold long
# runs say so, and start first instead of last on a machine with few cores.
function(vowline_test name)
  cmake_parse_arguments(ARG "" "COST" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vowline_options vowline_test_support ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES VOWLINE_TEST ON)
  vowline_test_code(${name})
  vowline_precompile(${name} TEST)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES
    ENVIRONMENT "VOWLINE_CONTENT=${PROJECT_SOURCE_DIR}/content" COST ${ARG_COST})
endfunction()
