# Shared helpers for the module CMakeLists files.

add_library(tolvane_options INTERFACE)
# Files compile in batches (unity builds), so a type in one file's anonymous
# namespace is seen from an included file: that is intended here.
target_compile_options(tolvane_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Wno-subobject-linkage)
if(TOLVANE_WERROR)
  target_compile_options(tolvane_options INTERFACE -Werror)
endif()
# GCC 12's flow warnings misread std::string concatenation once it is inlined at
# -O2 and above (known false positives of that release, all at the same memcpy in
# char_traits.h); whether they fire depends on inlining decisions that shift with
# the headers a file sees first. They stay warnings.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tolvane_options INTERFACE -Wno-error=restrict -Wno-error=stringop-overflow -Wno-error=array-bounds)
endif()
if(TOLVANE_SANITIZE)
  # GCC's flow analysis under the sanitizers reports uninitialised reads inside the
  # standard library that are not there; keep that one warning out of -Werror.
  target_compile_options(tolvane_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -Wno-maybe-uninitialized)
  target_link_options(tolvane_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(tolvane_options INTERFACE "${CMAKE_SOURCE_DIR}")
# LLVM's linker links the sanitized programs in well under half the time of the
# default one; the build falls back to the default where it is missing.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TOLVANE_HAVE_LLD)
if(TOLVANE_HAVE_LLD)
  target_link_options(tolvane_options INTERFACE "-fuse-ld=lld")
endif()

# Precompiled headers. The standard library and GLM are parsed by nearly every
# file, and GoogleTest by every test program; each set is compiled once and
# shared by all targets of its kind. GCC only accepts a precompiled header built
# with the same code-generation flags, so there is one for the libraries
# (position-independent code) and one for the test programs (position-independent
# executables); a target with other flags (e.g. its own -O level) turns them off.
option(TOLVANE_PRECOMPILE_HEADERS "Compile the common third-party headers once per build" ON)
set(TOLVANE_COMMON_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <filesystem> <functional> <limits> <map>
  <memory> <optional> <set> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>
  "${CMAKE_SOURCE_DIR}/engine/core/MathTypes.h")
if(TOLVANE_PRECOMPILE_HEADERS)
  set(_tolvane_pch_source "${CMAKE_BINARY_DIR}/precompiled/Headers.cpp")
  file(CONFIGURE OUTPUT "${_tolvane_pch_source}" CONTENT "// Compiled only for its precompiled header.\n")
  # The libraries' headers.
  add_library(tolvane_library_headers OBJECT "${_tolvane_pch_source}")
  target_link_libraries(tolvane_library_headers PRIVATE tolvane_options glm::glm)
  target_precompile_headers(tolvane_library_headers PRIVATE ${TOLVANE_COMMON_HEADERS})
  # The test programs' headers: an object library compiles position-independent
  # library code, so it is given the executables' flag instead.
  add_library(tolvane_test_headers OBJECT "${_tolvane_pch_source}")
  set_target_properties(tolvane_test_headers PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  if(CMAKE_POSITION_INDEPENDENT_CODE)
    target_compile_options(tolvane_test_headers PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
  target_link_libraries(tolvane_test_headers PRIVATE tolvane_options glm::glm GTest::gtest)
  target_precompile_headers(tolvane_test_headers PRIVATE <gtest/gtest.h> <fstream> <sstream> ${TOLVANE_COMMON_HEADERS})
endif()

# tolvane_library(NAME SOURCES ... [DEPS targets...])
# A static library whose headers are included by their path from the repository root.
function(tolvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  # A library's files compile in batches that share their headers' parsing.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  target_link_libraries(${name} PUBLIC tolvane_options ${ARG_DEPS})
  if(TOLVANE_PRECOMPILE_HEADERS)
    target_precompile_headers(${name} REUSE_FROM tolvane_library_headers)
  endif()
endfunction()

# tolvane_test(NAME SOURCES ... [DEPS targets...] [LABELS ...])
# A GoogleTest executable whose cases are registered with ctest one by one.
function(tolvane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # A test program compiles as one unit: its files share the test framework's
  # and the game's headers, which otherwise dominate the build.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  target_link_libraries(${name} PRIVATE tolvane_options GTest::gtest GTest::gtest_main ${ARG_DEPS})
  if(TOLVANE_PRECOMPILE_HEADERS)
    target_precompile_headers(${name} REUSE_FROM tolvane_test_headers)
  endif()
  include(GoogleTest)
  set(props TIMEOUT 600)
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# tolvane_bench(NAME SOURCES ... [DEPS targets...])
function(tolvane_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tolvane_options benchmark::benchmark benchmark::benchmark_main ${ARG_DEPS})
endfunction()

# Adds every folder below `base` that holds a CMakeLists.txt. A folder without
# one is searched one level deeper (game/presentation/audio, game/levels/solver).
function(tolvane_add_modules base)
  file(GLOB module_dirs LIST_DIRECTORIES true "${base}/*")
  list(SORT module_dirs)
  foreach(dir ${module_dirs})
    if(NOT IS_DIRECTORY "${dir}")
      continue()
    endif()
    if(EXISTS "${dir}/CMakeLists.txt")
      add_subdirectory("${dir}")
    else()
      file(GLOB nested LIST_DIRECTORIES true "${dir}/*")
      list(SORT nested)
      foreach(sub ${nested})
        if(IS_DIRECTORY "${sub}" AND EXISTS "${sub}/CMakeLists.txt")
          add_subdirectory("${sub}")
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
