# The web build (web/build.sh configures it with emcmake): the seven
# programs compiled to WebAssembly for the page in web/, each an ES module
# (NAME.js, NAME.wasm) whose factory the page calls once a run, so that
# every run starts with a fresh file system and fresh memory. The memory is
# the page's to give (IMPORTED_MEMORY): it hands a program's next run the
# last one's, zeroed, since a browser lets a page hold only so many
# memories at once, however many it has done with. Waits hand control back
# to the page through Asyncify; the page's side of the platform is
# platform/web/page.js.in and pre.js.
set(DOSCLASSICS_SYSTEM web CACHE STRING "The system the platform layer is built for: posix, web or windows" FORCE)
enable_language(C)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
set(BUILD_TESTING OFF)
set(web_dir ${CMAKE_SOURCE_DIR}/platform/web)

# What the page and the programs agree on, said once in platform/web/page.json
# and written from it into the places that need it (in <build>/page/): the
# codes of a stopped run and of no key (page_codes.h for terminal.cpp,
# page_codes.js for web/run.js) and the routines that wait, which Asyncify
# instruments (ASYNCIFY_IMPORTS) and page.js gives Asyncify.
set(page_dir ${CMAKE_BINARY_DIR}/page)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${web_dir}/page.json ${web_dir}/page.js.in)
file(READ ${web_dir}/page.json page_json)
string(JSON page_stopped GET "${page_json}" codes stopped)
string(JSON page_no_key GET "${page_json}" codes no_key)
string(JSON waits_count LENGTH "${page_json}" waits)
set(web_imports "")
set(PAGE_WAITS_JS "")
math(EXPR last "${waits_count} - 1")
foreach(i RANGE ${last})
  string(JSON wait GET "${page_json}" waits ${i})
  list(APPEND web_imports ${wait})
  list(APPEND PAGE_WAITS_JS "'${wait}'")
endforeach()
list(JOIN web_imports "," web_imports)
list(JOIN PAGE_WAITS_JS ", " PAGE_WAITS_JS)
set(PAGE_WAITS_JS "[${PAGE_WAITS_JS}]")
configure_file(${web_dir}/page.js.in ${page_dir}/page.js @ONLY)
file(CONFIGURE OUTPUT ${page_dir}/page_codes.h CONTENT [[
// Written by cmake/web.cmake from platform/web/page.json.
#pragma once

namespace page {
constexpr int kStopped = @page_stopped@;  // the page's answer once the run is to end
constexpr int kNoKey = @page_no_key@;     // no key came within the time given
}  // namespace page
]] @ONLY)
file(CONFIGURE OUTPUT ${page_dir}/page_codes.js CONTENT [[
// Written by cmake/web.cmake from platform/web/page.json.
export const STOPPED = @page_stopped@;  // the page's answer once the run is to end
export const NO_KEY = @page_no_key@;    // no key came within the time given
]] @ONLY)
add_link_options(
  -sENVIRONMENT=web
  -sMODULARIZE=1
  -sEXPORT_ES6=1
  -sEXPORT_NAME=createProgram
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=1
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=[${web_imports}]"
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sIMPORTED_MEMORY=1
  "-sEXPORTED_FUNCTIONS=[_page_run,_main,_malloc]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,stringToUTF8,lengthBytesUTF8]"
  "SHELL:--js-library ${page_dir}/page.js"
  "SHELL:--pre-js ${web_dir}/pre.js")

# The programs are linked again when the page's side of the platform changes.
function(web_link_depends)
  program_names(names)
  foreach(program IN LISTS names)
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${page_dir}/page.js ${web_dir}/pre.js)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL web_link_depends)
