# The web page's side of the platform (DOSCLASSICS_SYSTEM web, set by
# cmake/web.cmake): the page's terminal (terminal.cpp), the built-in
# description of its xterm-256color screen (terminfo.cpp), its standard
# streams, character set and clock, the run's result files in the page's
# memory (read as on POSIX), and Stop as the one fatal event.
platform_system_sources(
  ../terminfo_surface.cpp
  codeset.cpp
  files.cpp
  process.cpp
  run.c
  streams.cpp
  terminal.cpp
  terminfo.cpp
  ticks.cpp
  ../posix/reading.cpp)
# What this toolchain's C++ library lacks (std::bit_cast), for every file.
target_compile_options(platform PUBLIC "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/compat.h")
# The codes the page answers with (cmake/web.cmake writes them from page.json).
target_include_directories(platform PRIVATE ${CMAKE_BINARY_DIR}/page)
