# Shared build settings: one options target that every target links, and helpers that
# create a layer library or a test executable the same way everywhere.

add_library(lobewright_options INTERFACE)
target_compile_features(lobewright_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(lobewright_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough)
if(LOBEWRIGHT_WERROR)
  target_compile_options(lobewright_options INTERFACE -Werror)
endif()

# lobewright_add_library(<folder> SOURCES ... DEPS ...): the static library lobewright_<folder>.
# Includes start at the repository root ("engine/cycle.h"), so a folder's headers are named by it.
function(lobewright_add_library folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(target lobewright_${folder})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC lobewright_options ${ARG_DEPS})
endfunction()

# lobewright_add_test(<name> SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
function(lobewright_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lobewright_options GTest::gtest_main ${ARG_DEPS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()
