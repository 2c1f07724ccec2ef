# The web build (web/build.sh configures it with emcmake): the seven
# programs compiled to WebAssembly for the page in web/, each an ES module
# (NAME.js, NAME.wasm) whose factory the page calls once a run, so that
# every run starts with fresh memory and a fresh file system. Waits hand
# control back to the page through Asyncify; the page's side of the
# platform is platform/web/page.js and pre.js.
set(DOSCLASSICS_SYSTEM web CACHE STRING "The system the platform layer is built for: posix, web or windows" FORCE)
enable_language(C)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
set(BUILD_TESTING OFF)
set(web_dir ${CMAKE_SOURCE_DIR}/platform/web)
set(web_imports page_key,page_sleep,page_yield,page_line)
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
  "-sEXPORTED_FUNCTIONS=[_page_run,_main,_malloc]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,stringToUTF8,lengthBytesUTF8]"
  "SHELL:--js-library ${web_dir}/page.js"
  "SHELL:--pre-js ${web_dir}/pre.js")

# The programs are linked again when the page's side of the platform changes.
function(web_link_depends)
  program_names(names)
  foreach(program IN LISTS names)
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${web_dir}/page.js ${web_dir}/pre.js)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL web_link_depends)
