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

# The DLLs of Qt and PROJ, as their imported targets name them, and SQLite's, which PROJ loads.
if(TARGET Qt6::Core)
  foreach(library Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Test)
    get_target_property(dll ${library} LOCATION)
    list(APPEND suite_windows_runtime_dlls ${dll})
  endforeach()
endif()
if(TARGET PROJ::proj)
  get_target_property(dll PROJ::proj LOCATION)
  list(APPEND suite_windows_runtime_dlls ${dll} ${SUITE_WINDOWS_PREFIX}/bin/sqlite3.dll)
endif()
file(COPY ${suite_windows_runtime_dlls} DESTINATION ${suite_windows_bin})

# suite_windows_run_time_file(<file> <folder in bin> [SHIPPED])
#   A plugin or data file the programs load at run time, copied into its folder in bin. SHIPPED
#   ones are what the Windows package holds besides the programs and the DLLs they import:
#   scripts/windows-package reads them from <build>/windows_package_files.txt.
set(suite_windows_package_list ${CMAKE_BINARY_DIR}/windows_package_files.txt)
file(WRITE ${suite_windows_package_list} "")
function(suite_windows_run_time_file file folder)
  file(COPY ${file} DESTINATION ${suite_windows_bin}/${folder})
  if("SHIPPED" IN_LIST ARGN)
    get_filename_component(name ${file} NAME)
    file(APPEND ${suite_windows_package_list} "${folder}/${name}\n")
  endif()
endfunction()

if(TARGET Qt6::Core)
  set(plugins ${SUITE_WINDOWS_PREFIX}/plugins)
  suite_windows_run_time_file(${plugins}/platforms/qwindows.dll platforms SHIPPED)
  # The native style: Qt 6.7 renamed its plugin from the Vista style to the modern one.
  if(Qt6Core_VERSION VERSION_LESS 6.7)
    set(native_style qwindowsvistastyle.dll)
  else()
    set(native_style qmodernwindowsstyle.dll)
  endif()
  suite_windows_run_time_file(${plugins}/styles/${native_style} styles SHIPPED)
  # The tests' windows are drawn off screen.
  suite_windows_run_time_file(${plugins}/platforms/qoffscreen.dll platforms)
endif()
if(TARGET PROJ::proj)
  # proj.db from Debian's proj-data: the database is the same on every platform. pointshift
  # looks for it in share/proj beside the program.
  set(SUITE_PROJ_DB /usr/share/proj/proj.db CACHE FILEPATH "PROJ's database to ship")
  suite_windows_run_time_file(${SUITE_PROJ_DB} share/proj SHIPPED)
endif()

# suite_windows_icon(<variable> <name>)
#   A rule that makes <current binary folder>/<name>.ico from packaging/<name>.svg, with the
#   sizes of the Linux icon theme; the largest image stays PNG-compressed inside the icon, as
#   Windows' own icons do. <variable> gets the file; a target of the calling folder must use it.
find_program(SUITE_ICOTOOL icotool REQUIRED)
function(suite_windows_icon variable name)
  set(icon ${CMAKE_CURRENT_BINARY_DIR}/${name}.ico)
  suite_icon_pngs(pngs ${name})
  set(images ${pngs})
  list(POP_BACK images large)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${SUITE_ICOTOOL} -c -o ${icon} ${images} --raw=${large}
                     DEPENDS ${pngs} VERBATIM)
  set(${variable} ${icon} PARENT_SCOPE)
endfunction()

# The suite's own icon (packaging/sheet-tools.svg), which the installer and its uninstaller
# carry: <build>/sheet-tools.ico, made by the target installer_icon.
suite_windows_icon(suite_installer_icon sheet-tools)
add_custom_target(installer_icon DEPENDS ${suite_installer_icon})

# suite_add_windows_resources(<program>)
#   The program's icon (made from packaging/<program>.svg) and its version resource, described
#   by the GenericName of its desktop entry (packaging/<program>.desktop.in).
function(suite_add_windows_resources name)
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/${name}.desktop.in description
       REGEX "^GenericName=" LIMIT_COUNT 1)
  string(REPLACE "GenericName=" "" description "${description}")
  suite_windows_icon(icon ${name})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  set(program ${name})
  set(icon_file ${icon})
  set(manifest_file ${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icon};${manifest_file}")
  target_sources(${name} PRIVATE ${rc})
endfunction()
