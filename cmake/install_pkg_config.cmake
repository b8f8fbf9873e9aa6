# Run by the install script: puts the pkg-config file VANTOR_PC_TEMPLATE into
# VANTOR_PC_DESTINATION (relative to the prefix), with the prefix of this install in it.
get_filename_component(_pc_name ${VANTOR_PC_TEMPLATE} NAME_WE)
file(READ ${VANTOR_PC_TEMPLATE} _pc_text)
string(REGEX REPLACE "/$" "" _pc_prefix "${CMAKE_INSTALL_PREFIX}")
string(REPLACE "%PREFIX%" "${_pc_prefix}" _pc_text "${_pc_text}")
get_filename_component(_pc_staged ${VANTOR_PC_TEMPLATE} DIRECTORY)
set(_pc_staged ${_pc_staged}/installed/${_pc_name}.pc)
file(WRITE ${_pc_staged} "${_pc_text}")
if(IS_ABSOLUTE ${VANTOR_PC_DESTINATION})
  set(_pc_destination ${VANTOR_PC_DESTINATION})
else()
  set(_pc_destination ${CMAKE_INSTALL_PREFIX}/${VANTOR_PC_DESTINATION})
endif()
file(INSTALL DESTINATION ${_pc_destination} TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE
     GROUP_READ WORLD_READ FILES ${_pc_staged})
