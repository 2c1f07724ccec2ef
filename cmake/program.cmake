# How a program is declared, the list of the programs declared, and the
# compressed files that go into the packages beside the programs.

# compressed(<from> <to>): <to> made from <from> by gzip -9n (the same bytes
# from every build), at every build of everything. The command makes the
# directory of <to> (Make, unlike Ninja, does not), writes beside <to> and
# renames, so a failed run leaves no <to> that looks up to date, and names
# <from> when it fails.
function(compressed from to)
  get_filename_component(dir ${to} DIRECTORY)
  add_custom_command(
    OUTPUT ${to}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND sh -c [[gzip -9n < "$1" > "$2.new" && mv -f "$2.new" "$2" || { rm -f "$2.new"; echo "could not compress $1 into $2" >&2; exit 1; }]]
               compress ${from} ${to}
    DEPENDS ${from} VERBATIM)
  get_filename_component(name ${to} NAME)
  add_custom_target(compressed_${name} ALL DEPENDS ${to})
endfunction()

# The programs, in the order they are declared: the one list every build
# file, script and test that names all of them takes.
#  - program_names(<var>): the names, as a CMake list;
#  - the target `programs` builds every program: a target that runs them
#    adds it to its dependencies;
#  - the library `program_names` gives C++ the names as kPrograms
#    (#include "programs.h");
#  - <build>/programs.txt holds them one a line, for the shell scripts.
# The two files are written once the top directory is read, so they hold
# every program whatever the order of the directories, and only when the
# list has changed, so nothing is rebuilt for them otherwise.
add_custom_target(programs)
add_library(program_names INTERFACE)
target_include_directories(program_names INTERFACE ${CMAKE_BINARY_DIR}/program_names)

function(program_names var)
  get_property(names GLOBAL PROPERTY DOSCLASSICS_PROGRAMS)
  set(${var} ${names} PARENT_SCOPE)
endfunction()

function(write_program_list)
  program_names(names)
  list(JOIN names "\n" lines)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/programs.txt CONTENT "${lines}\n" @ONLY)
  list(JOIN names "\", \"" quoted)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/program_names/programs.h CONTENT
"// Written by cmake/program.cmake: the programs the build declares, in
// their order.
#pragma once

inline constexpr const char* kPrograms[] = {\"${quoted}\"};
" @ONLY)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL write_program_list)

# program(<name> <sources> LIBS <libraries>): the program <name>, linked with
# its libraries and the usage answers every program gives; and its manual
# page, man/<name>.1, which goes in compressed, as Debian wants it and man
# reads it anywhere. Both are installed, and so packaged. The program joins
# the list above.
function(program name)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  add_executable(${name} ${P_UNPARSED_ARGUMENTS})
  set_property(GLOBAL APPEND PROPERTY DOSCLASSICS_PROGRAMS ${name})
  add_dependencies(programs ${name})
  target_link_libraries(${name} PRIVATE ${P_LIBS} common)
  if(DOSCLASSICS_SYSTEM STREQUAL "windows")
    windows_program(${name})  # cmake/windows-package.cmake
    return()
  endif()
  install(TARGETS ${name})
  # A stripped install (cpack, cmake --install --strip) also drops the
  # sections a program does not need at run time, as Debian's dh_strip does.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
  set(page ${CMAKE_BINARY_DIR}/man/${name}.1.gz)
  compressed(${CMAKE_SOURCE_DIR}/man/${name}.1 ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
