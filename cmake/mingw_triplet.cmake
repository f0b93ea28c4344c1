# The MinGW-w64 target of the Windows build, the prefix of its compilers and binutils. The
# toolchain file includes this file; scripts read it with `cmake -P cmake/mingw_triplet.cmake`.
set(mingw_triplet x86_64-w64-mingw32)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${mingw_triplet} COMMAND_ERROR_IS_FATAL ANY)
endif()
