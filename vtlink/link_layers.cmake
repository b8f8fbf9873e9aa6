# The serial link layers of the library: log recorder, comm link and data link with its
# readiness driver. Static and position-independent, for the link engine of both libraries
# (library.cmake); nothing here is exported from them.
add_library(vtlink_core STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/log_format.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/log_recorder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/comm_link.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/link_frame.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/data_link.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/readiness.cpp
)
set_target_properties(vtlink_core PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
vantor_room_target(vtlink_core vtlink)
target_link_libraries(vtlink_core PUBLIC vtplatform)

set(_link_tests ${CMAKE_CURRENT_SOURCE_DIR}/tests)

vantor_test(vtlink_log_tests LABEL unit
  SOURCES ${_link_tests}/log_format_test.cpp
          ${_link_tests}/log_recorder_test.cpp
  LIBS vtlink_core vtplatform_testing)

vantor_test(vtlink_link_tests LABEL unit
  SOURCES ${_link_tests}/link_comm_memory_test.cpp
          ${_link_tests}/link_data_wire_test.cpp
          ${_link_tests}/link_data_timing_test.cpp
          ${_link_tests}/link_data_calls_test.cpp
          ${_link_tests}/link_data_readiness_test.cpp
  LIBS vtlink_core vtplatform_testing)

vantor_test(vtlink_link_pty_tests LABEL integration
  SOURCES ${_link_tests}/link_comm_pty_test.cpp
          ${_link_tests}/link_end_to_end_test.cpp
  LIBS vtlink_core vtplatform_testing)

# The receiver takes whatever the adapter line carries.
vantor_fuzz(vtlink_link_fuzz
  SOURCES ${_link_tests}/link_fuzz.cpp
  LIBS vtlink_core
  COVERS vtlink/data_link.cpp vtlink/link_frame.cpp vtlink/comm_link.cpp)
