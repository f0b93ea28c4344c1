# The suite's programs, each built from the folder of its name. The build includes this file;
# scripts read the list with `cmake -P cmake/programs.cmake`, which prints one name a line.
set(suite_programs framewright Splitmask rectwright pointshift)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(program IN LISTS suite_programs)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${program} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
