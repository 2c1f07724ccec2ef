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

# The programs, in the order they are declared, with the facts of each
# that the build files, the scripts, the cross-program tests, the
# benchmarks and the page take from here rather than restate:
#  - program_names(<var>): the names, as a CMake list;
#  - the target `programs` builds every program: a target that runs them
#    adds it to its dependencies;
#  - the library `program_names` gives C++ the table suite::kPrograms
#    (#include "programs.h": plain C++, for every system's build);
#  - <build>/programs.json holds the table for the page and its tests:
#      {"programs":[{"name":..., "folder":..., "result":... or null,
#        "sample":... or null, "reads":"file"|"typed"|"nothing",
#        "keys":...}, ...]}
#  - <build>/programs.tsv holds it for the shell scripts, a program a line:
#    name, folder, result, sample ("-" for none), reads, and last the keys
#    as printf's %b takes them, separated by tabs;
#  - <build>/programs.txt holds the names alone, one a line.
# The files are written once the top directory is read, so they hold every
# program whatever the order of the directories, and only when the table
# has changed, so nothing is rebuilt for them otherwise.
add_custom_target(programs)
add_library(program_names INTERFACE)
target_include_directories(program_names INTERFACE ${CMAKE_BINARY_DIR}/program_names)

function(program_names var)
  get_property(names GLOBAL PROPERTY DOSCLASSICS_PROGRAMS)
  set(${var} ${names} PARENT_SCOPE)
endfunction()

# program_fact(<var> <name> <fact>): one fact of a declared program, as its
# program() line gives it (FOLDER, RESULT, SAMPLE, READS or KEYS).
function(program_fact var name fact)
  get_property(value GLOBAL PROPERTY DOSCLASSICS_PROGRAM_${name}_${fact})
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

# quoted(<var> <text>): <text> as a double-quoted string literal that C++
# and JSON read alike.
function(quoted var text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${var} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(write_program_list)
  program_names(names)
  set(rows "")
  set(objects "")
  set(lines "")
  foreach(name IN LISTS names)
    foreach(fact FOLDER RESULT SAMPLE READS KEYS)
      program_fact(${fact} ${name} ${fact})
    endforeach()
    quoted(keys "${KEYS}")
    string(TOUPPER "${READS}" reads)
    string(SUBSTRING "${reads}" 0 1 first)
    string(SUBSTRING "${READS}" 1 -1 rest)
    set(result "\"${RESULT}\"")
    set(sample "\"${SAMPLE}\"")
    set(result_json "\"${RESULT}\"")
    set(sample_json "\"${SAMPLE}\"")
    if(RESULT STREQUAL "-")
      set(result "\"\"")
      set(result_json null)
    endif()
    if(SAMPLE STREQUAL "-")
      set(sample "\"\"")
      set(sample_json null)
    endif()
    string(APPEND rows "    {\"${name}\", \"${FOLDER}\", ${result}, ${sample}, Reads::k${first}${rest}, ${keys}},\n")
    list(APPEND objects "{\"name\":\"${name}\",\"folder\":\"${FOLDER}\",\"result\":${result_json},\"sample\":${sample_json},\"reads\":\"${READS}\",\"keys\":${keys}}")
    string(SUBSTRING "${keys}" 1 -1 keys)
    string(REGEX REPLACE "\"$" "" keys "${keys}")
    string(REPLACE "\\\"" "\"" keys "${keys}")
    string(APPEND lines "${name}\t${FOLDER}\t${RESULT}\t${SAMPLE}\t${READS}\t${keys}\n")
  endforeach()
  list(LENGTH names count)
  list(JOIN objects "," objects)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/programs.json CONTENT "{\"programs\":[${objects}]}\n" @ONLY)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/programs.tsv CONTENT "${lines}" @ONLY)
  list(JOIN names "\n" names)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/programs.txt CONTENT "${names}\n" @ONLY)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/program_names/programs.h CONTENT
"// Written by cmake/program.cmake from the program() lines: the programs
// the build declares, in their order, with what each reads and writes.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace suite {

enum class Reads {
  kFile,     // a file named on its command line
  kTyped,    // lines typed at its prompts (standard input)
  kNothing,  // no input at all
};

struct Program {
  std::string_view name;
  std::string_view folder;  // its folder in the source tree (and in tests/)
  std::string_view result;  // the result file it writes; empty: none
  std::string_view sample;  // its sample input in samples/; empty: none
  Reads reads;
  // What its waits take in a run on its sample (after the sample itself,
  // for a program that reads typed lines), one key a wait.
  std::string_view keys;
};

inline constexpr std::array<Program, ${count}> kPrograms = {{
${rows}}};

// The program named <name>, or null.
constexpr const Program* Find(std::string_view name) {
  for (const Program& p : kPrograms)
    if (p.name == name) return &p;
  return nullptr;
}

// The program named <name>, which the caller knows the build declares: a
// name it does not is the caller's fault, and ends the run.
inline const Program& Named(std::string_view name) {
  if (const Program* p = Find(name)) return *p;
  std::fprintf(stderr, \"%.*s is no program the build declares (cmake/program.cmake)\\n\",
               static_cast<int>(name.size()), name.data());
  std::abort();
}

}  // namespace suite
" @ONLY)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL write_program_list)

# program(<name> <sources> LIBS <libraries> RESULT <file> SAMPLE <file>
#         READS file|typed|nothing KEYS <keys>): the program <name>, linked
# with its libraries and the usage answers every program gives; and its
# manual page, man/<name>.1, which goes in compressed, as Debian wants it
# and man reads it anywhere. Both are installed, and so packaged, with its
# sample, samples/<file>, among the documentation's examples. RESULT is the
# result file it writes in the current directory, SAMPLE its input in
# samples/ (either "-" for none), READS what it reads: the file named on
# its command line, lines typed at its prompts, or nothing; KEYS what its
# key waits take in a run on its sample, a key a wait (after the sample's
# lines, for one that reads typed lines). The program joins the table above.
function(program name)
  cmake_parse_arguments(PARSE_ARGV 1 P "" "RESULT;SAMPLE;READS;KEYS" "LIBS")
  foreach(fact RESULT SAMPLE READS)
    if(NOT DEFINED P_${fact})
      message(FATAL_ERROR "program(${name}): no ${fact}")
    endif()
  endforeach()
  # KEYS "" leaves P_KEYS undefined, as no KEYS at all does.
  set(keys_given FALSE)
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE 1 ${last})
    if("${ARGV${i}}" STREQUAL "KEYS")
      set(keys_given TRUE)
    endif()
  endforeach()
  if(NOT keys_given)
    message(FATAL_ERROR "program(${name}): no KEYS (\"\" when it waits for none)")
  endif()
  if(NOT P_READS MATCHES "^(file|typed|nothing)$")
    message(FATAL_ERROR "program(${name}): READS ${P_READS}: file, typed or nothing")
  endif()
  # Plain file names, which every form of the table writes as they stand.
  foreach(fact RESULT SAMPLE)
    if(NOT P_${fact} MATCHES "^[A-Za-z0-9_][A-Za-z0-9._-]*$|^-$")
      message(FATAL_ERROR "program(${name}): ${fact} ${P_${fact}}: a plain file name (letters, digits, . _ -) or -")
    endif()
  endforeach()
  if(NOT P_SAMPLE STREQUAL "-" AND NOT EXISTS ${CMAKE_SOURCE_DIR}/samples/${P_SAMPLE})
    message(FATAL_ERROR "program(${name}): no sample samples/${P_SAMPLE}")
  endif()
  if(P_SAMPLE STREQUAL "-" AND NOT P_READS STREQUAL "nothing")
    message(FATAL_ERROR "program(${name}): it reads ${P_READS}, so it needs a SAMPLE")
  endif()
  if(P_KEYS MATCHES "[^\n\r\t -~]")
    message(FATAL_ERROR "program(${name}): KEYS holds a byte other than printable ASCII, LF, CR and tab")
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL PROPERTY DOSCLASSICS_PROGRAM_${name}_FOLDER "${folder}")
  foreach(fact RESULT SAMPLE READS KEYS)
    set_property(GLOBAL PROPERTY DOSCLASSICS_PROGRAM_${name}_${fact} "${P_${fact}}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY DOSCLASSICS_PROGRAMS ${name})

  add_executable(${name} ${P_UNPARSED_ARGUMENTS})
  add_dependencies(programs ${name})
  target_link_libraries(${name} PRIVATE ${P_LIBS} common)
  if(DOSCLASSICS_SYSTEM STREQUAL "windows")
    windows_program(${name} ${P_SAMPLE})  # cmake/windows-package.cmake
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
  # Two programs may share a sample: it is installed once.
  get_property(samples GLOBAL PROPERTY DOSCLASSICS_SAMPLES)
  if(NOT P_SAMPLE STREQUAL "-" AND NOT P_SAMPLE IN_LIST samples)
    set_property(GLOBAL APPEND PROPERTY DOSCLASSICS_SAMPLES ${P_SAMPLE})
    install(FILES ${CMAKE_SOURCE_DIR}/samples/${P_SAMPLE} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  endif()
endfunction()
