# The Windows build (MinGW-w64 cross build against the prefix of scripts/windows-toolchain):
# every program and test lands in <build>/bin beside the DLLs, Qt plugins and PROJ data it
# loads, so the build folder runs under wine (or on Windows) as it is, laid out as the zip.
enable_language(RC)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(suite_windows_bin ${CMAKE_BINARY_DIR}/bin)

# The MinGW runtime: the GCC support library, libstdc++ and winpthread, as the compiler finds
# them.
set(suite_windows_runtime_dlls)
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "The MinGW runtime ${dll} was not found by ${CMAKE_CXX_COMPILER}")
  endif()
  list(APPEND suite_windows_runtime_dlls ${found})
endforeach()

if(NOT SUITE_CORE_ONLY)
  foreach(dll Qt6Core Qt6Gui Qt6Widgets Qt6Test libproj_9_1 sqlite3)
    list(APPEND suite_windows_runtime_dlls ${SUITE_WINDOWS_PREFIX}/bin/${dll}.dll)
  endforeach()
  file(COPY ${SUITE_WINDOWS_PREFIX}/plugins/platforms/qwindows.dll
            ${SUITE_WINDOWS_PREFIX}/plugins/platforms/qoffscreen.dll
       DESTINATION ${suite_windows_bin}/platforms)
  file(COPY ${SUITE_WINDOWS_PREFIX}/plugins/styles/qwindowsvistastyle.dll
       DESTINATION ${suite_windows_bin}/styles)
  # proj.db from Debian's proj-data: the database is the same on every platform. pointshift
  # looks for it in share/proj beside the program.
  set(SUITE_PROJ_DB /usr/share/proj/proj.db CACHE FILEPATH "PROJ's database to ship")
  file(COPY ${SUITE_PROJ_DB} DESTINATION ${suite_windows_bin}/share/proj)
endif()
file(COPY ${suite_windows_runtime_dlls} DESTINATION ${suite_windows_bin})

# suite_add_windows_resources(<program>)
#   The program's icon (made from packaging/<program>.svg) and its version resource, described
#   by the GenericName of its desktop entry (packaging/com.example.sheettools.<program>.desktop,
#   the name in lower case).
find_program(SUITE_ICOTOOL icotool REQUIRED)
function(suite_add_windows_resources name)
  string(TOLOWER "com.example.sheettools.${name}.desktop" desktop_entry)
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/${desktop_entry} description
       REGEX "^GenericName=" LIMIT_COUNT 1)
  string(REPLACE "GenericName=" "" description "${description}")
  set(icon ${CMAKE_CURRENT_BINARY_DIR}/${name}.ico)
  # The sizes of the Linux icon theme; the largest image stays PNG-compressed inside the
  # icon, as Windows' own icons do.
  suite_icon_pngs(pngs ${name})
  set(images ${pngs})
  list(POP_BACK images large)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${SUITE_ICOTOOL} -c -o ${icon} ${images} --raw=${large}
                     DEPENDS ${pngs} VERBATIM)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  set(program ${name})
  set(icon_file ${icon})
  set(manifest_file ${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icon};${manifest_file}")
  target_sources(${name} PRIVATE ${rc})
endfunction()
