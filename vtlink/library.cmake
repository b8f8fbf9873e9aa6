# The link engine: the I2C link over the layers of vtlink_core. Static and position-independent:
# libvtlink.so serves its one process-wide link with it, driven by the tick, and the bus API
# (libvtbus.so) keeps a link of its own, driven by the line's readiness. Nothing of it is
# exported from either library.
add_library(vtlink_engine STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/i2c_adapter_frames.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/i2c_link.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/i2c_master.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/i2c_slave.cpp)
set_target_properties(vtlink_engine PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
vantor_room_target(vtlink_engine vtlink)
target_link_libraries(vtlink_engine PUBLIC vtlink_core vtplatform)

# libvtlink.so: the thirteen exports over one link of the engine. Only the exports are visible
# (vtlink.map), and the checked-in list vtlink.symbols is compared with what the library really
# exports.
add_library(vtlink SHARED ${CMAKE_CURRENT_SOURCE_DIR}/exports.cpp)
vantor_room_target(vtlink vtlink)
target_link_libraries(vtlink PRIVATE vtlink_engine PUBLIC vtplatform)
set(_vtlink_map ${CMAKE_CURRENT_SOURCE_DIR}/vtlink.map)
target_link_options(vtlink PRIVATE -Wl,--version-script=${_vtlink_map})
# Sanitized and fuzz builds leave the sanitizers' run-time to the executable.
if(NOT VANTOR_SANITIZE AND NOT VANTOR_FUZZ)
  target_link_options(vtlink PRIVATE -Wl,--no-undefined)
endif()
set_target_properties(vtlink PROPERTIES
  LINK_DEPENDS ${_vtlink_map}
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  VERSION ${VANTOR_LIBRARY_VERSION} SOVERSION ${VANTOR_LIBRARY_SOVERSION})

install(TARGETS vtlink LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  COMPONENT runtime NAMELINK_COMPONENT development ${VANTOR_LIBRARY_PERMISSIONS})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/vtlink.h DESTINATION ${VANTOR_INSTALL_INCLUDEDIR}/vtlink
  COMPONENT development)
# A caller runs the loop of vtloop.h itself, so it links the platform library as well.
vantor_pkg_config(vtlink "the bus link library of the frame-based Vantor I2C adapters"
  "-lvtlink" REQUIRES vtplatform)

set(_api_tests ${CMAKE_CURRENT_SOURCE_DIR}/tests)

# The header as a C99 program sees it, run in a fresh process: the record before any open.
add_executable(vtlink_api_c_header_test ${_api_tests}/api_c_header_test.c)
set_target_properties(vtlink_api_c_header_test PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF)
target_compile_options(vtlink_api_c_header_test PRIVATE -pedantic-errors)
target_link_libraries(vtlink_api_c_header_test PRIVATE vtlink)
vantor_add_test(vtlink_api_c_header LABEL unit TIMEOUT 20
  COMMAND vtlink_api_c_header_test NEEDS vtlink_api_c_header_test)

# The header's compile-time checks for the 32-bit layout: exactly the 99-byte record.
# Freestanding, so no 32-bit C library needs to be installed.
vantor_room_root(vtlink _vtlink_root)
vantor_add_test(vtlink_api_record_32bit LABEL unit TIMEOUT 20
  COMMAND ${CMAKE_C_COMPILER} -m32 -ffreestanding -std=c99 -pedantic-errors -fsyntax-only
          -I${_vtlink_root} ${_api_tests}/api_record_32bit.c)

vantor_add_test(vtlink_api_exported_symbols LABEL unit TIMEOUT 20 NEEDS vtlink
  COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:vtlink>
          -DSYMBOLS=${CMAKE_CURRENT_SOURCE_DIR}/vtlink.symbols
          -P ${PROJECT_SOURCE_DIR}/cmake/check_symbols.cmake)

# The adapter the library's tests, benchmarks and fuzz target play on an in-memory line.
vantor_testing_library(vtlink_testing
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/testing/i2c_scripted_adapter.cpp
  LIBS vtplatform)

# The fixture of the interface tests: a link on the virtual clock against that adapter.
vantor_testing_library(vtlink_api_fixture
  SOURCES ${_api_tests}/api_fixture.cpp
  LIBS vtlink vtlink_testing vtplatform_testing)

vantor_test(vtlink_api_tests LABEL unit
  SOURCES ${_api_tests}/api_open_test.cpp
          ${_api_tests}/api_notification_test.cpp
  LIBS vtlink_api_fixture)
vantor_test(vtlink_i2c_tests LABEL unit
  SOURCES ${_api_tests}/i2c_master_test.cpp
          ${_api_tests}/i2c_adapter_frames_test.cpp
          ${_api_tests}/i2c_slave_test.cpp
  LIBS vtlink_api_fixture)

# Adapter frames are outside input.
vantor_fuzz(vtlink_i2c_fuzz
  SOURCES ${_api_tests}/i2c_fuzz.cpp
  LIBS vtlink vtlink_testing
  COVERS vtlink/i2c_link.cpp vtlink/i2c_master.cpp vtlink/i2c_slave.cpp vtlink/data_link.cpp)

# Loads and unloads the library itself, so it must not be linked against it.
vantor_test(vtlink_api_unload_tests LABEL unit
  SOURCES ${_api_tests}/api_unload_test.cpp
  LIBS vtlink_testing ${CMAKE_DL_LIBS})
target_compile_definitions(vtlink_api_unload_tests PRIVATE
  VTLINK_LIBRARY_PATH="$<TARGET_FILE:vtlink>")
add_dependencies(vtlink_api_unload_tests vtlink)

vantor_test(vtlink_api_sim_tests LABEL integration
  SOURCES ${_api_tests}/api_sim_test.cpp
  LIBS vtlink vtsim_testing)

vantor_test(vtlink_sim_fault_tests LABEL unit
  SOURCES ${_api_tests}/api_sim_faults_test.cpp
  LIBS vtlink_api_fixture vtsim_testing)
