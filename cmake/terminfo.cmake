# The terminfo library, which the programs open only at a terminal, so that
# a run into a pipe or a file loads nothing of it: TERMINFO_SONAME, the
# soname of the library pkg-config gives for ncursesw that holds setupterm
# (libtinfo where it stands apart), and TERMINFO_PACKAGE, the Debian package
# that holds it.
set(TERMINFO_FILE "")
foreach(lib IN LISTS NCURSESW_LINK_LIBRARIES)
  if(lib MATCHES "tinfo" OR (TERMINFO_FILE STREQUAL "" AND lib MATCHES "ncursesw"))
    set(TERMINFO_FILE ${lib})
  endif()
endforeach()
file(REAL_PATH "${TERMINFO_FILE}" TERMINFO_REAL)
get_filename_component(TERMINFO_NAME "${TERMINFO_REAL}" NAME)
if(NOT TERMINFO_NAME MATCHES "^(lib[^.]+)\\.so\\.([0-9]+)")
  message(FATAL_ERROR "no shared terminfo library among ${NCURSESW_LINK_LIBRARIES}")
endif()
set(lib_name ${CMAKE_MATCH_1})
set(lib_version ${CMAKE_MATCH_2})
set(TERMINFO_SONAME "${lib_name}.so.${lib_version}" CACHE INTERNAL "")
# Its Debian package, by the policy's rule for library packages: the soname
# without ".so", a "-" before its version where the name ends in a digit.
if(lib_name MATCHES "[0-9]$")
  set(TERMINFO_PACKAGE "${lib_name}-${lib_version}" CACHE INTERNAL "")
else()
  set(TERMINFO_PACKAGE "${lib_name}${lib_version}" CACHE INTERNAL "")
endif()
