# Cross build for 64-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-x86-64), against
# the prefix that holds the cross-built Qt, PROJ, SQLite and GeographicLib, given as
# SUITE_WINDOWS_PREFIX. scripts/windows-configure builds that prefix (scripts/windows-toolchain)
# and configures a build folder with this file:
#   scripts/windows-configure build-win
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

include(${CMAKE_CURRENT_LIST_DIR}/mingw_triplet.cmake)
# The posix thread model gives the full <thread>/<mutex> of C++20; the win32 one lacks them
# in GCC 12. The GCC runtime, libstdc++ and winpthread stay DLLs (shipped beside the programs)
# so that Qt's DLLs and the programs share one C++ runtime.
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

if(NOT SUITE_WINDOWS_PREFIX)
  message(FATAL_ERROR "SUITE_WINDOWS_PREFIX is not set: give the prefix of the Windows libraries "
                      "(scripts/windows-toolchain --prefix), or configure with "
                      "scripts/windows-configure")
endif()
# CMake's own checks (try_compile) read this file again, in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SUITE_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH ${SUITE_WINDOWS_PREFIX} /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's build tools (moc, rcc, uic) are the host's, from Debian's qt6-base-dev: both for the
# cross build of Qt itself (scripts/windows-toolchain) and for the programs built against it.
set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, whose moc, rcc and uic the cross build runs")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake
    CACHE PATH "The CMake packages of the host's Qt")

# Where wine is installed, tests (and GoogleTest's discovery) run through it.
# wine maps file names through the host's locale, so it runs under a UTF-8 one whatever the
# caller's environment: under the C locale no name beyond ASCII could be made.
find_program(SUITE_WINE wine)
if(SUITE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env LC_ALL=C.UTF-8 LANG=C.UTF-8 ${SUITE_WINE})
endif()
