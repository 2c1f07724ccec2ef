# The flags of a FUZZ build, which is a build of its own, as a SANITIZE
# build is: everything in it carries the coverage libFuzzer steers by and
# the sanitizers' checks, so whatever links it has the sanitizer runtimes.
# Included from the top before any target; fuzz/CMakeLists.txt adds the
# targets.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${FUZZ_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
