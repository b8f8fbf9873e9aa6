# Tests, testing libraries and the targets that build one label's tests.
#
# Test code compiles without optimisation and with line tables only (enough for a stack trace;
# a Debug build keeps its full debug information), while what is under test keeps the build
# type's flags; and it includes the test framework from one precompiled header. Tests and their
# precompiled header are compiled alike (no -fPIC/-fPIE of their own: the compiler's default),
# which a precompiled header needs to be taken.

# unit_tests, integration_tests, gui_tests, build_tests, fuzz_tests: everything that one
# label's tests run, so a pass that runs one label builds nothing else.
foreach(label unit integration gui build fuzz)
  add_custom_target(${label}_tests)
endforeach()

set(_vantor_test_options "$<$<NOT:$<CONFIG:Debug>>:-O0;-g1>")

# The precompiled test framework: one for plain tests, one for tests of the Qt backend, whose
# compile flags differ (Qt adds its own). Qt's test library is left out: it defines a macro
# that differs from one test folder to the next, and a precompiled header is only taken where
# the macros it saw are the same.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/test_pch/empty.cpp CONTENT "")
add_library(vantor_test_pch OBJECT ${PROJECT_BINARY_DIR}/test_pch/empty.cpp)
target_link_libraries(vantor_test_pch PRIVATE GTest::gtest)
target_compile_options(vantor_test_pch PRIVATE ${_vantor_test_options})
set_target_properties(vantor_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
target_precompile_headers(vantor_test_pch PRIVATE <gtest/gtest.h> <chrono> <filesystem>
                          <functional>)

if(VANTOR_WITH_QT)
  add_library(vantor_qt_test_pch OBJECT ${PROJECT_BINARY_DIR}/test_pch/empty.cpp)
  target_link_libraries(vantor_qt_test_pch PRIVATE GTest::gtest Qt6::Widgets)
  target_compile_options(vantor_qt_test_pch PRIVATE ${_vantor_test_options})
  set_target_properties(vantor_qt_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_precompile_headers(vantor_qt_test_pch PRIVATE <gtest/gtest.h> <chrono> <filesystem>
                            <functional> <QApplication> <QWidget>)
endif()

function(_vantor_test_compile target pch)
  target_compile_options(${target} PRIVATE ${_vantor_test_options})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# vantor_testing_library(<target> SOURCES ... LIBS ... [QT]): a room's testing library
# (<room>/testing/), compiled once for every test that links it. It belongs to the room of
# the folder it is declared in.
function(vantor_testing_library target)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${T_SOURCES})
  file(RELATIVE_PATH room ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  vantor_room_target(${target} ${room})
  target_link_libraries(${target} PUBLIC ${T_LIBS} GTest::gtest Threads::Threads)
  if(T_QT)
    _vantor_test_compile(${target} vantor_qt_test_pch)
  else()
    _vantor_test_compile(${target} vantor_test_pch)
  endif()
endfunction()

# vantor_test(<target> LABEL unit|integration|gui SOURCES ... LIBS ... [TIMEOUT s] [QT])
# One gtest executable; every test case becomes a CTest test with the label and a time limit.
# QT: the test uses the Qt backend.
function(vantor_test target)
  cmake_parse_arguments(T "QT" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    if(T_LABEL STREQUAL "unit")
      set(T_TIMEOUT 20)
    else()
      set(T_TIMEOUT 60)
    endif()
  endif()
  add_executable(${target} ${T_SOURCES})
  file(RELATIVE_PATH room ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/tests$" "" room "${room}")
  vantor_room_target(${target} ${room})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main
                                          Threads::Threads)
  if(T_QT)
    _vantor_test_compile(${target} vantor_qt_test_pch)
  else()
    _vantor_test_compile(${target} vantor_test_pch)
  endif()
  add_dependencies(${T_LABEL}_tests ${target})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# vantor_add_test(<name> LABEL <label> COMMAND ... [NEEDS <target>...] [TIMEOUT s]
#                 [ENVIRONMENT ...] [PASS_REGULAR_EXPRESSION re])
# A test that is not a gtest case: a program, a script or a build. NEEDS names the targets it
# runs, so the label's build target builds them.
function(vantor_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT;PASS_REGULAR_EXPRESSION"
                        "COMMAND;NEEDS;ENVIRONMENT" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_test(NAME ${name} COMMAND ${T_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT})
  if(T_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  if(T_PASS_REGULAR_EXPRESSION)
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION
                                            "${T_PASS_REGULAR_EXPRESSION}")
  endif()
  if(T_NEEDS)
    add_dependencies(${T_LABEL}_tests ${T_NEEDS})
  endif()
endfunction()
