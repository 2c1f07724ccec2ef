# The Windows system's side of the platform (DOSCLASSICS_SYSTEM windows,
# set by cmake/windows.cmake): the console, files and the process through
# the Win32 API. Written in standard C++ and the Windows headers alone, so
# that MSVC could build it too (only mingw-w64 is tested).
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process.cpp)
