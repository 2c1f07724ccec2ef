# The Windows system's side of the platform (DOSCLASSICS_SYSTEM windows,
# set by cmake/windows.cmake): the console, files and the process through
# the Win32 API. Written in standard C++ and the Windows headers alone, so
# that MSVC could build it too (only mingw-w64 is tested).
#
# The console is drawn through the console API (display.cpp here), not
# through a terminal's description: the portable display, which sends a
# terminal's sequences, is not built, and no terminfo is needed.
get_target_property(sources platform SOURCES)
list(REMOVE_ITEM sources display.cpp)
set_property(TARGET platform PROPERTY SOURCES ${sources})
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/codeset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keymap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/streams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ticks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wide.cpp)
# The Windows layer's own headers (keymap.h, console.h) for its tests.
target_include_directories(platform PUBLIC ${CMAKE_CURRENT_LIST_DIR})
