# The few functions every target of the tree is declared with.
#
#   vortane_add_library(<name> SOURCES ... [DEPENDS ...] [DEFINES ...])
#   vortane_add_plugin(<name> SOURCES ... [DEPENDS ...] [DEFINES ...])
#   vortane_add_executable(<name> SOURCES ... [DEPENDS ...] [DEFINES ...] [OUTPUT_NAME n])
#   vortane_add_test(<name> SOURCES ... [DEPENDS ...] [DEFINES ...] [ENVIRONMENT ...] [TIMEOUT s])
#   vortane_add_benchmark(<name> SOURCES ... [DEPENDS ...] [DEFINES ...])
#   vortane_add_fuzzer(<name> SOURCES ... [DEPENDS ...] [DEFINES ...] [PLAIN])
#
# PLAIN (libraries and executables) makes a target without Qt: no moc, no
# precompiled Qt header, only the include roots; for the C engine and its
# stand-alone tools.
#
# Libraries and plugins are static; plugins are linked into the executable and
# registered through Qt's static plugin registry. Every target sees the include
# roots src/libs and src/plugins, so an include names its owner.

set(VORTANE_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")
get_filename_component(VORTANE_SOURCE_ROOT "${VORTANE_SOURCE_ROOT}" ABSOLUTE)

# Qt's test module puts the absolute build folder into every compile command,
# which would make each clone miss the compiler cache; nothing here needs it.
get_target_property(_test_defines Qt5::Test INTERFACE_COMPILE_DEFINITIONS)
if(_test_defines)
  list(FILTER _test_defines EXCLUDE REGEX "^QT_TESTCASE_BUILDDIR=")
  set_target_properties(Qt5::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_test_defines}")
endif()

# One set of Qt modules and flags for every target, so that one precompiled
# header serves all of them.
add_library(VortaneQt INTERFACE)
target_link_libraries(VortaneQt INTERFACE
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml Qt5::Concurrent Qt5::Test)
target_include_directories(VortaneQt INTERFACE
  "${VORTANE_SOURCE_ROOT}/src/libs" "${VORTANE_SOURCE_ROOT}/src/plugins")
# Every plugin of the system is linked statically.
target_compile_definitions(VortaneQt INTERFACE QT_STATICPLUGIN QT_NO_CAST_TO_ASCII)
target_compile_options(VortaneQt INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wno-unused-parameter>)

if(VORTANE_USE_PCH)
  add_library(VortanePch STATIC "${VORTANE_SOURCE_ROOT}/cmake/pch.cpp")
  target_link_libraries(VortanePch PUBLIC VortaneQt)
  target_precompile_headers(VortanePch PRIVATE "${VORTANE_SOURCE_ROOT}/cmake/vortane_pch.h")
endif()

function(_vortane_parse_args prefix)
  cmake_parse_arguments(PARSE_ARGV 2 _arg "PLAIN"
    "OUTPUT_NAME;TIMEOUT" "SOURCES;DEPENDS;DEFINES;ENVIRONMENT")
  if(_arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${ARGV1}: unknown arguments: ${_arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT _arg_SOURCES)
    message(FATAL_ERROR "${ARGV1}: SOURCES is missing")
  endif()
  foreach(key PLAIN SOURCES DEPENDS DEFINES ENVIRONMENT OUTPUT_NAME TIMEOUT)
    set(${prefix}_${key} "${_arg_${key}}" PARENT_SCOPE)
  endforeach()
endfunction()

function(_vortane_setup_target target)
  cmake_parse_arguments(_s "PLAIN" "" "DEPENDS;DEFINES" ${ARGN})
  if(_s_PLAIN)
    target_link_libraries(${target} PUBLIC ${_s_DEPENDS})
    target_include_directories(${target} PUBLIC
      "${VORTANE_SOURCE_ROOT}/src/libs" "${VORTANE_SOURCE_ROOT}/src/plugins")
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    if(_s_DEFINES)
      target_compile_definitions(${target} PRIVATE ${_s_DEFINES})
    endif()
    target_compile_options(${target} PRIVATE
      $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-Wall -Wextra -Wno-unused-parameter>
      $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Wall -Wextra -Wno-unused-parameter>)
    return()
  endif()
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_link_libraries(${target} PUBLIC VortaneQt ${_s_DEPENDS})
  if(_s_DEFINES)
    target_compile_definitions(${target} PRIVATE ${_s_DEFINES})
  endif()
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  if(VORTANE_USE_PCH)
    target_precompile_headers(${target} REUSE_FROM VortanePch)
  endif()
endfunction()

function(vortane_add_library name)
  _vortane_parse_args(_a ${name} ${ARGN})
  add_library(${name} STATIC ${_a_SOURCES})
  set(plain)
  if(_a_PLAIN)
    set(plain PLAIN)
  endif()
  _vortane_setup_target(${name} ${plain} DEPENDS ${_a_DEPENDS} DEFINES ${_a_DEFINES})
  set_property(GLOBAL APPEND PROPERTY VORTANE_LIBRARY_TARGETS ${name})
endfunction()

function(vortane_add_plugin name)
  _vortane_parse_args(_a ${name} ${ARGN})
  add_library(${name} STATIC ${_a_SOURCES})
  _vortane_setup_target(${name} DEPENDS ${_a_DEPENDS} DEFINES ${_a_DEFINES})
  set_property(GLOBAL APPEND PROPERTY VORTANE_PLUGIN_TARGETS ${name})
endfunction()

function(vortane_add_executable name)
  _vortane_parse_args(_a ${name} ${ARGN})
  add_executable(${name} ${_a_SOURCES})
  set(plain)
  if(_a_PLAIN)
    set(plain PLAIN)
  endif()
  _vortane_setup_target(${name} ${plain} DEPENDS ${_a_DEPENDS} DEFINES ${_a_DEFINES})
  if(_a_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${_a_OUTPUT_NAME})
  endif()
endfunction()

# A program for a debugger test to run, without optimisation and with full
# debug information whatever the build type, put beside the tests. The
# debugger finds the source through the folder recorded in the debug
# information; a cached object would carry the folder of whichever tree
# compiled it first.
function(vortane_add_debuggee name)
  cmake_parse_arguments(_d "" "DIRECTORY" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT _d_DIRECTORY)
    set(_d_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
  endif()
  vortane_add_executable(${name} PLAIN SOURCES ${_d_SOURCES})
  target_compile_options(${name} PRIVATE -O0 -g)
  if(_d_LIBRARIES)
    target_link_libraries(${name} PRIVATE ${_d_LIBRARIES})
  endif()
  set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER ""
    RUNTIME_OUTPUT_DIRECTORY "${_d_DIRECTORY}")
endfunction()

# Each test executable links most of the program; with its debug information
# a build tree needs five times the disk. Symbols stay, for perf and valgrind;
# the sanitizer builds keep everything for their reports.
function(_vortane_strip_test_debug_info target)
  if(VORTANE_STRIP_TEST_DEBUG_INFO AND NOT VORTANE_SANITIZE AND NOT VORTANE_FUZZ)
    target_link_options(${target} PRIVATE "-Wl,--strip-debug")
  endif()
endfunction()

# A Qt Test executable tst_<name>, registered with ctest under <name>. GUI
# tests run on the offscreen platform; everything they write goes below a
# temporary folder of their own.
function(vortane_add_test name)
  _vortane_parse_args(_a ${name} ${ARGN})
  set(target tst_${name})
  add_executable(${target} ${_a_SOURCES})
  _vortane_setup_target(${target} DEPENDS ${_a_DEPENDS} DEFINES ${_a_DEFINES})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
  # Shared test helpers: #include <testlib/...>.
  target_include_directories(${target} PRIVATE "${VORTANE_SOURCE_ROOT}/tests")
  # Each test runs with an empty temporary home folder of its own.
  if(NOT TARGET VortaneTestHome)
    add_library(VortaneTestHome OBJECT "${VORTANE_SOURCE_ROOT}/tests/testlib/temporaryhome.cpp")
    target_link_libraries(VortaneTestHome PRIVATE VortaneQt)
  endif()
  target_link_libraries(${target} PRIVATE VortaneTestHome)
  _vortane_strip_test_debug_info(${target})
  if(VORTANE_SANITIZE STREQUAL "thread")
    # Traced, so that Qt Test starts no watchdog thread (tests/tsan/tracer.c).
    add_test(NAME ${name} COMMAND vortane-tsan-tracer $<TARGET_FILE:${target}>)
    add_dependencies(${target} vortane-tsan-tracer)
  else()
    add_test(NAME ${name} COMMAND ${target})
  endif()
  set(timeout 120)
  if(_a_TIMEOUT)
    set(timeout ${_a_TIMEOUT})
  endif()
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(VORTANE_SANITIZE STREQUAL "thread")
    # Qt itself is not instrumented: its own locking and reference counts
    # are invisible to the sanitizer, so reports from inside it are noise.
    list(APPEND environment
      "TSAN_OPTIONS=halt_on_error=1 exitcode=66 suppressions=${VORTANE_SOURCE_ROOT}/tests/tsan.supp")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout}
    ENVIRONMENT "${environment};${_a_ENVIRONMENT}")
endfunction()

# Built with everything else, run on demand only.
function(vortane_add_benchmark name)
  _vortane_parse_args(_a ${name} ${ARGN})
  set(target bench_${name})
  add_executable(${target} ${_a_SOURCES})
  _vortane_setup_target(${target} DEPENDS ${_a_DEPENDS} DEFINES ${_a_DEFINES})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/benchmarks")
  _vortane_strip_test_debug_info(${target})
endfunction()

# A libFuzzer executable fuzz_<name> (only with VORTANE_FUZZ, which also
# instruments every library it links). Its regression inputs in
# tests/fuzz/regressions/<name> are registered with ctest as fuzz_<name>.
function(vortane_add_fuzzer name)
  _vortane_parse_args(_a ${name} ${ARGN})
  set(target fuzz_${name})
  add_executable(${target} ${_a_SOURCES})
  set(plain)
  if(_a_PLAIN)
    set(plain PLAIN)
  endif()
  _vortane_setup_target(${target} ${plain} DEPENDS ${_a_DEPENDS} DEFINES ${_a_DEFINES})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/fuzz")
  set(regressions "${VORTANE_SOURCE_ROOT}/tests/fuzz/regressions/${name}")
  if(IS_DIRECTORY "${regressions}")
    # -runs=0 executes every input of the folder once and fuzzes nothing.
    add_test(NAME ${target} COMMAND ${target} -runs=0 "${regressions}")
  endif()
endfunction()
