# The Windows build's platform (included by platform/CMakeLists.txt when
# DOSCLASSICS_SYSTEM is windows, as cmake/windows.cmake sets it): for now
# the portable core alone, and the console's key table.
set_property(TARGET platform PROPERTY SOURCES cp866.cpp format.cpp screen.cpp viewport.cpp windows/keymap.cpp)
target_include_directories(platform PUBLIC ${CMAKE_CURRENT_LIST_DIR})
