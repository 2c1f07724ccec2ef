# The Windows build: x86-64 console programs cross-compiled with Debian's
# mingw-w64 (package g++-mingw-w64-x86-64), run on Linux through wine:
#
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/windows.cmake \
#         -DCMAKE_BUILD_TYPE=Release
#   cmake --build build/windows        # build/windows/bin/NAME.exe
#   ctest --test-dir build/windows     # the tests, under wine
#   cpack -G ZIP --config build/windows/CPackConfig.cmake   # the zip
#
# The compilers of the posix thread model, so that std::thread and
# std::mutex are there for the tests; with everything linked statically
# (the C++ library, libgcc and winpthread) a program needs no DLL beyond
# Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The platform layer the build takes (platform/windows/).
set(DOSCLASSICS_SYSTEM windows CACHE STRING "The system the programs are built for: posix, web or windows")

# ctest runs what this build makes under wine, in a wine prefix of the
# build's own, made at the first run (tools/wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
