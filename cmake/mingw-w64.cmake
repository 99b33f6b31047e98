# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# Everything is linked statically, so greltix.exe runs with no DLL beside it.
# Executables built here run on Linux under Wine (ctest, tools/test-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GRELTIX_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix thread model gives std::thread and std::mutex to the tests.
set(CMAKE_C_COMPILER ${GRELTIX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GRELTIX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GRELTIX_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GRELTIX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(GRELTIX_WINE wine)
if(GRELTIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GRELTIX_WINE})
endif()
