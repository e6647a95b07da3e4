# Shared build settings: one options target that every target links, one more for the targets
# that use Qt, and helpers that create a layer library or a test executable the same way
# everywhere.

add_library(lobewright_options INTERFACE)
target_compile_features(lobewright_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(lobewright_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough)
# Results must not depend on the processor: a multiply and an add are never fused into one
# rounding, not even in the loops built for processors that could (base/simd.h).
target_compile_options(lobewright_options INTERFACE -ffp-contract=off)
if(LOBEWRIGHT_WERROR)
  target_compile_options(lobewright_options INTERFACE -Werror)
endif()

# The libraries whose loops use the vector layer (base/simd.h). Nothing there reads errno after a
# square root, so its lanes compile to the processor's vector root; no result changes. The lanes
# pass by value only between always-inlined helpers, so GCC's note that such arguments travel
# differently with and without AVX concerns no call that is made.
add_library(lobewright_vector_options INTERFACE)
target_compile_options(lobewright_vector_options INTERFACE -fno-math-errno -Wno-psabi)

# Qt code spells out every conversion between bytes and text: no implicit ASCII casts, no
# narrowing in connections, no Q_FOREACH.
add_library(lobewright_qt_options INTERFACE)
target_compile_definitions(lobewright_qt_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_FOREACH)

# The program's version, from project(): the one place it is written.
add_library(lobewright_version INTERFACE)
target_compile_definitions(lobewright_version INTERFACE LOBEWRIGHT_VERSION="${PROJECT_VERSION}")

# lobewright_add_library(<name> [QT] SOURCES ... DEPS ...): the static library lobewright_<name>.
# Includes start at the repository root ("engine/cycle.h"), so a folder's headers are named by it.
# QT: a library of the desktop program (moc, resources, the Qt options).
function(lobewright_add_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  set(target lobewright_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC lobewright_options ${ARG_DEPS})
  if(ARG_QT)
    target_link_libraries(${target} PUBLIC lobewright_qt_options)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
endfunction()

# lobewright_add_test(<name> SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
function(lobewright_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lobewright_options GTest::gtest_main ${ARG_DEPS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# lobewright_add_qt_test(<name> SOURCES ... DEPS ...): one QtTest executable registered with CTest,
# run without a display.
function(lobewright_add_qt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lobewright_options lobewright_qt_options Qt6::Test
    ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
