# Shared helpers for the module CMakeLists files.

add_library(tolvane_options INTERFACE)
# Files compile in batches (unity builds), so a type in one file's anonymous
# namespace is seen from an included file: that is intended here.
target_compile_options(tolvane_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Wno-subobject-linkage)
if(TOLVANE_WERROR)
  target_compile_options(tolvane_options INTERFACE -Werror)
endif()
# GCC 12's -Wrestrict misreads std::string concatenation once it is inlined at
# -O2 and above (a known false positive of that release); it stays a warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tolvane_options INTERFACE -Wno-error=restrict)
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

# tolvane_library(NAME SOURCES ... [DEPS targets...])
# A static library whose headers are included by their path from the repository root.
function(tolvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  # A library's files compile in batches that share their headers' parsing.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  target_link_libraries(${name} PUBLIC tolvane_options ${ARG_DEPS})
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
