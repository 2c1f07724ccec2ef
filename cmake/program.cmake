# How a program is declared, and the compressed files that go into the
# packages beside the programs.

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

# program(<name> <sources> LIBS <libraries>): the program <name>, linked with
# its libraries and the usage answers every program gives; and its manual
# page, man/<name>.1, which goes in compressed, as Debian wants it and man
# reads it anywhere. Both are installed, and so packaged.
function(program name)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  add_executable(${name} ${P_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${P_LIBS} usage)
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
