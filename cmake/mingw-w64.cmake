# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, which std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SKRIVOLT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SKRIVOLT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SKRIVOLT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SKRIVOLT_MINGW_TRIPLE}-windres)

# Libraries and headers of the target only; programs of the build machine.
# CMAKE_PREFIX_PATH may name more of the target's libraries built elsewhere
# (scripts/windows-test.sh builds GoogleTest so).
set(CMAKE_FIND_ROOT_PATH /usr/${SKRIVOLT_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine on the build machine.
find_program(SKRIVOLT_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT SKRIVOLT_WINE)
    find_program(SKRIVOLT_WINE NAMES wine64 wine)
endif()
if(SKRIVOLT_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SKRIVOLT_WINE})
endif()
