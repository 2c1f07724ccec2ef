# The POSIX system's side of the platform (Linux and its kin): the terminal
# through termios and signals, terminfo from the curses library, files
# through the system calls.
platform_system_sources(
  ../terminfo_surface.cpp
  codeset.cpp
  files.cpp
  process.cpp
  reading.cpp
  replace.cpp
  streams.cpp
  terminal.cpp
  terminfo.cpp
  ticks.cpp)

# The terminfo library is opened (terminfo.cpp) only by a run that draws on
# a terminal, so the programs are not linked with it and name it by its
# soname (cmake/terminfo.cmake).
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/terminfo.cpp PROPERTIES
  COMPILE_DEFINITIONS "TERMINFO_LIBRARY=\"${TERMINFO_SONAME}\"")
target_link_libraries(platform PRIVATE ${CMAKE_DL_LIBS})

# timer_create, which bounds a wait for a result file's lock, is in the C
# library from glibc 2.34 on, in librt before.
include(CheckCXXSymbolExists)
check_cxx_symbol_exists(timer_create ctime TIMER_CREATE_IN_LIBC)
if(NOT TIMER_CREATE_IN_LIBC)
  target_link_libraries(platform PRIVATE rt)
endif()
