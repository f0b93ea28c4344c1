# Cross build for 64-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-x86-64), against
# the Qt, PROJ, SQLite and GeographicLib that scripts/windows-toolchain cross-builds from
# Debian's source packages into its cache:
#   scripts/windows-toolchain
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# SUITE_WINDOWS_PREFIX overrides where that prefix is.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
# The posix thread model gives the full <thread>/<mutex> of C++20; the win32 one lacks them
# in GCC 12. The GCC runtime, libstdc++ and winpthread stay DLLs (shipped beside the programs)
# so that Qt's DLLs and the programs share one C++ runtime.
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

if(NOT SUITE_WINDOWS_PREFIX)
  if(DEFINED ENV{SUITE_WINDOWS_PREFIX})
    set(SUITE_WINDOWS_PREFIX "$ENV{SUITE_WINDOWS_PREFIX}")
  else()
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-toolchain --prefix
                    OUTPUT_VARIABLE SUITE_WINDOWS_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()

set(CMAKE_FIND_ROOT_PATH ${SUITE_WINDOWS_PREFIX} /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's build tools (moc, rcc, uic) are the host's, from Debian's qt6-base-dev.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Where wine is installed, tests (and GoogleTest's discovery) run through it.
find_program(SUITE_WINE wine)
if(SUITE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SUITE_WINE})
endif()
