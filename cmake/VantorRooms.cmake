# Every room is seen through an include root of its own in the build tree that holds that room
# alone, so sources keep including by room ("platform/loop.h") while a target reaches only the
# rooms it links: a library makes its room's root a usage requirement, and linking it is the
# arrow. There is no include path for the whole source tree.
#
# A room that holds another room (ui holds ui/qt) is laid out as a folder of links to its
# entries without the inner room; any other room is one link to its folder.

# Rooms, outer before inner.
set(VANTOR_ROOMS platform sim vtlink adapters lists vtbus tools ui ui/qt shared msgcenter msgcenter/rules
    msgmanager msgmanager/rules examples bench)

# vantor_room_root(<room> <out-var>): the include root of <room>, laid out on first use.
function(vantor_room_root room out)
  string(REPLACE "/" "-" key "${room}")
  set(root ${PROJECT_BINARY_DIR}/rooms/${key})
  set(source ${PROJECT_SOURCE_DIR}/${room})
  set(inner)
  foreach(other IN LISTS VANTOR_ROOMS)
    if(other MATCHES "^${room}/([^/]+)$")
      list(APPEND inner ${CMAKE_MATCH_1})
    endif()
  endforeach()
  get_filename_component(parent ${root}/${room} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  # A room that gained or lost an inner room since the build folder was laid out changes from a
  # link to a folder or back. The old entry goes first: a folder made through the old link would
  # be the source folder itself, and links made in it would replace the sources.
  if(IS_SYMLINK ${root}/${room} AND inner)
    file(REMOVE ${root}/${room})
  elseif(IS_DIRECTORY ${root}/${room} AND NOT IS_SYMLINK ${root}/${room} AND NOT inner)
    file(REMOVE_RECURSE ${root}/${room})
  endif()
  if(NOT inner)
    file(CREATE_LINK ${source} ${root}/${room} SYMBOLIC)
  else()
    file(MAKE_DIRECTORY ${root}/${room})
    # A new entry of the room lays the folder out again at the next build.
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${source} ${source}/*)
    foreach(entry IN LISTS entries)
      if(NOT entry IN_LIST inner)
        file(CREATE_LINK ${source}/${entry} ${root}/${room}/${entry} SYMBOLIC)
      endif()
    endforeach()
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# vantor_room_target(<target> <room>): <target> belongs to <room>; it and whoever links it see
# the room's include root.
function(vantor_room_target target room)
  vantor_room_root(${room} root)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
