# Builds that repeat byte for byte, wherever the tree is and whenever it is built:
# - the source and build folders are written as relative paths wherever the compiler would
#   record them (__FILE__, assertion texts, debug information);
# - the Windows programs carry no link time in their PE header (the field is left 0).
# Times that tools would take from the clock come from SOURCE_DATE_EPOCH, which
# scripts/release sets to the commit's date (GCC takes __DATE__ and __TIME__ from it, cpack
# the times in the .deb).
# C and C++ only: the Windows build also compiles resource scripts, which take no such option.
set(suite_prefix_maps
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${suite_prefix_maps}>")
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-Wl,--no-insert-timestamp)
endif()
