# Where an install puts things, for `cmake --install` and for the Debian packages alike.
#
# The libraries go to Debian's multiarch folder whatever the prefix (/usr/local/lib/<triplet>
# is on the loader's and pkg-config's paths as well), so one build folder, configured for the
# default prefix, serves `cmake --install` and the packages, which install to /usr. GNUInstallDirs
# picks plain "lib" for any prefix but /usr, and a build folder keeps what it picked once: that
# "lib" is replaced; any other folder given is kept.
if(CMAKE_LIBRARY_ARCHITECTURE AND (NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR}
                                   OR "$CACHE{CMAKE_INSTALL_LIBDIR}" STREQUAL "lib"))
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}
      CACHE PATH "Object code libraries (lib)" FORCE)
endif()
include(GNUInstallDirs)

# A prefix outside the loader's own folders (~/.local, /opt/vantor) needs the programs to carry
# the library folder; the system's prefixes need nothing, and Debian forbids it there.
if(NOT CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
  set(CMAKE_INSTALL_RPATH ${CMAKE_INSTALL_FULL_LIBDIR})
endif()

# Shared libraries are loaded, never run: read-only for all, as the system's own.
set(VANTOR_LIBRARY_PERMISSIONS PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The headers keep the rooms' folders (platform/vtloop.h, vtlink/vtlink.h, vtbus/vtbus.h), as
# the examples include them, below a folder of the suite's own: "platform" alone is too common
# a name for the system's include folder. pkg-config's Cflags name it.
set(VANTOR_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/vantor)

# The Python package, where Debian's python3 looks for packages of the system.
set(VANTOR_INSTALL_PYTHONDIR lib/python3/dist-packages CACHE PATH
    "Folder of the vantor Python package, below the prefix")

# Samples and examples, in the folder of the package that carries them.
set(VANTOR_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vantor-tools)

# vantor_pkg_config(<name> <description> <libs> [REQUIRES <module>...]): <name>.pc for the
# development files. It is written when it is installed, with the prefix of that install, so a
# package built from a folder configured for /usr/local still says /usr.
function(vantor_pkg_config name description libs)
  cmake_parse_arguments(P "" "" "REQUIRES" ${ARGN})
  set(requires "")
  if(P_REQUIRES)
    string(JOIN ", " requires ${P_REQUIRES})
    set(requires "Requires: ${requires}\n")
  endif()
  if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR})
    set(libdir ${CMAKE_INSTALL_LIBDIR})
  else()
    set(libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  endif()
  set(template ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc.in)
  file(WRITE ${template} "prefix=%PREFIX%
libdir=${libdir}
includedir=\${prefix}/${VANTOR_INSTALL_INCLUDEDIR}

Name: ${name}
Description: ${description}
Version: ${PROJECT_VERSION}
${requires}Libs: -L\${libdir} ${libs}
Cflags: -I\${includedir}
")
  install(CODE "set(VANTOR_PC_TEMPLATE \"${template}\")
set(VANTOR_PC_DESTINATION \"${CMAKE_INSTALL_LIBDIR}/pkgconfig\")
include(\"${PROJECT_SOURCE_DIR}/cmake/install_pkg_config.cmake\")"
    COMPONENT development)
endfunction()

# vantor_install_gzipped(<source> <destination> <component>): installs <source> compressed as
# <destination>/<name>.gz (manual pages and changelogs are read compressed), without a time
# stamp in the compressed file so that two builds give the same package.
function(vantor_install_gzipped source destination component)
  get_filename_component(source ${source} ABSOLUTE)
  get_filename_component(name ${source} NAME)
  string(MAKE_C_IDENTIFIER "${destination}/${name}" key)
  set(gzipped ${PROJECT_BINARY_DIR}/gzipped/${key}/${name}.gz)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${gzipped}
    DEPENDS ${source} VERBATIM)
  add_custom_target(gzip_${key} ALL DEPENDS ${gzipped})
  install(FILES ${gzipped} DESTINATION ${destination} COMPONENT ${component})
endfunction()

# vantor_man_page(<page>): a program's manual page (section 1), with the programs.
function(vantor_man_page page)
  vantor_install_gzipped(${page} ${CMAKE_INSTALL_MANDIR}/man1 tools)
endfunction()
