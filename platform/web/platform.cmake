# The web build's platform (included by platform/CMakeLists.txt under
# emscripten): the page's terminal (terminal.cpp) and the built-in
# description of its xterm-256color screen (terminfo.cpp) stand in for the
# Unix terminal and the terminfo library; everything else is the same code.
get_target_property(sources platform SOURCES)
list(REMOVE_ITEM sources terminal.cpp terminfo.cpp)
set_property(TARGET platform PROPERTY SOURCES
  ${sources} web/terminal.cpp web/terminfo.cpp web/run.c web/missing.c)
# What this toolchain's C++ library lacks (std::bit_cast), for every file.
target_compile_options(platform PUBLIC "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/compat.h")
# The codes the page answers with (cmake/web.cmake writes them from page.json).
target_include_directories(platform PRIVATE ${CMAKE_BINARY_DIR}/page)
