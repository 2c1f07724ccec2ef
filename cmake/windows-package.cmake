# The Windows build's programs and their zip (DOSCLASSICS_SYSTEM windows).
#
# windows_program(<name>), from program(): the program's entry is the
# platform's wmain (platform/windows/main.cpp), which hands the command
# line to the program's main, compiled as dosclassics_main, in UTF-8; its
# manual page goes into the zip as plain text (groff), with CR LF.
#
# windows_package(): `cpack -G ZIP` (the default here) in the build
# directory makes dosclassics-VERSION-win64.zip, whose one folder holds
# what a user at a Windows console needs: the seven programs with the
# samples beside them (so `textfix2 pair.txt` runs there as it stands),
# README.txt, LICENSE.txt and manuals/ (each program's page and the
# suite's, as text).
find_program(GROFF groff REQUIRED)

add_library(windows_entry OBJECT ${CMAKE_SOURCE_DIR}/platform/windows/main.cpp)

# A text file for Windows: the lines of <from> (made by the shell command
# <command>, which reads $1, or copied) ended with CR LF into <to>.
function(windows_text from to command)
  get_filename_component(dir ${to} DIRECTORY)
  add_custom_command(
    OUTPUT ${to}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND sh -c "${command} | sed 's/\\r$//; s/$/\\r/' > \"$2.new\" && mv -f \"$2.new\" \"$2\" || { rm -f \"$2.new\"; echo \"could not make $2 from $1\" >&2; exit 1; }"
            text ${from} ${to}
    DEPENDS ${from} VERBATIM)
  get_filename_component(name ${to} NAME)
  add_custom_target(windows_text_${name} ALL DEPENDS ${to})
endfunction()

# A manual page as plain UTF-8 text: no bold, underline or overstrike.
set(windows_manual_command [[GROFF_NO_SGR=1 groff -mandoc -Tutf8 -P-cbou "$1"]])

function(windows_program name sample)
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:windows_entry>)
  target_compile_definitions(${name} PRIVATE main=dosclassics_main)
  target_link_options(${name} PRIVATE -municode)
  install(TARGETS ${name} DESTINATION .)
  set(page ${CMAKE_BINARY_DIR}/manuals/${name}.txt)
  windows_text(${CMAKE_SOURCE_DIR}/man/${name}.1 ${page} "${windows_manual_command}")
  install(FILES ${page} DESTINATION manuals)
  # The sample beside the programs, once where two share it, as it stands:
  # the programs read it as under DOS.
  get_property(samples GLOBAL PROPERTY DOSCLASSICS_SAMPLES)
  if(NOT sample STREQUAL "-" AND NOT sample IN_LIST samples)
    set_property(GLOBAL APPEND PROPERTY DOSCLASSICS_SAMPLES ${sample})
    install(FILES ${CMAKE_SOURCE_DIR}/samples/${sample} DESTINATION .)
  endif()
endfunction()

function(windows_package)
  set(dir ${CMAKE_BINARY_DIR}/package)
  windows_text(${CMAKE_SOURCE_DIR}/man/dosclassics.7 ${CMAKE_BINARY_DIR}/manuals/dosclassics.txt
               "${windows_manual_command}")
  windows_text(${CMAKE_SOURCE_DIR}/README.md ${dir}/README.txt [[cat "$1"]])
  windows_text(${CMAKE_SOURCE_DIR}/LICENSE ${dir}/LICENSE.txt [[cat "$1"]])
  install(FILES ${CMAKE_BINARY_DIR}/manuals/dosclassics.txt DESTINATION manuals)
  install(FILES ${dir}/README.txt ${dir}/LICENSE.txt DESTINATION .)
  set(CPACK_PACKAGE_NAME ${PROJECT_NAME} PARENT_SCOPE)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION} PARENT_SCOPE)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION} PARENT_SCOPE)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64 PARENT_SCOPE)
  set(CPACK_GENERATOR ZIP PARENT_SCOPE)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON PARENT_SCOPE)
  set(CPACK_STRIP_FILES ON PARENT_SCOPE)
endfunction()
