# The Windows system's side of the platform (DOSCLASSICS_SYSTEM windows,
# set by cmake/windows.cmake): the console, files and the process through
# the Win32 API. Written in standard C++ and the Windows headers alone, so
# that MSVC could build it too (only mingw-w64 is tested).
#
# The display's surface is the console API (surface.cpp here), not a
# terminal's description: no terminfo is needed.
platform_system_sources(
  codeset.cpp
  files.cpp
  keymap.cpp
  process.cpp
  streams.cpp
  surface.cpp
  terminal.cpp
  ticks.cpp
  wide.cpp)
# The Windows layer's own headers (keymap.h, console.h) for its tests.
target_include_directories(platform PUBLIC ${CMAKE_CURRENT_LIST_DIR})
