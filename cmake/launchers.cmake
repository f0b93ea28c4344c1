# What ties a program to its launcher: the reverse-DNS id its desktop entry, AppStream
# component and icon share, and the icon itself, drawn as packaging/<program>.svg and turned
# into PNGs at build time (the icon theme's fallback sizes on Linux, the images of the Windows
# .ico).

# Every id is this prefix, a dot and the program's name in lower case: the one place the rule
# stands. The prefix is fixed: a build with another site_address keeps the ids, so that desktop
# entries, settings and installed icons keep their names.
set(suite_app_id_prefix com.example.sheettools)
# The hicolor theme's fallback sizes; the Windows .ico holds the same images.
set(suite_icon_sizes 16 24 32 48 64 128 256)

# suite_app_id(<variable> <program>)
function(suite_app_id variable program)
  string(TOLOWER "${suite_app_id_prefix}.${program}" id)
  set(${variable} ${id} PARENT_SCOPE)
endfunction()

# The programs' ids, in the order of suite_programs, for the checks that look for them.
set(suite_app_ids)
foreach(program IN LISTS suite_programs)
  suite_app_id(id ${program})
  list(APPEND suite_app_ids ${id})
endforeach()

# suite_icon_pngs(<variable> <program>)
#   Rules that render packaging/<program>.svg with rsvg-convert (Debian: librsvg2-bin) at
#   every size of suite_icon_sizes into <current binary folder>/icons/<size>/<program>.png;
#   <variable> gets the files, smallest first. A target of the calling folder must use them.
function(suite_icon_pngs variable program)
  find_program(SUITE_RSVG_CONVERT rsvg-convert REQUIRED)
  set(svg ${PROJECT_SOURCE_DIR}/packaging/${program}.svg)
  set(pngs)
  foreach(size IN LISTS suite_icon_sizes)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/icons/${size})
    set(png ${folder}/${program}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                       COMMAND ${SUITE_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
                       DEPENDS ${svg} VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${variable} ${pngs} PARENT_SCOPE)
endfunction()

# suite_embed_icon(<program>)
#   The SVG built into the program as :/icons/<app id>.svg, the window icon when the theme has
#   none (a program run from its build folder). Not on Windows: there the windows take the
#   .exe's own icon, and the cross-built Qt has no SVG support.
function(suite_embed_icon program)
  if(WIN32)
    return()
  endif()
  suite_app_id(id ${program})
  set(svg ${PROJECT_SOURCE_DIR}/packaging/${program}.svg)
  set_source_files_properties(${svg} PROPERTIES QT_RESOURCE_ALIAS ${id}.svg)
  qt_add_resources(${program} ${program}_icon PREFIX /icons FILES ${svg})
endfunction()

# suite_install_icon(<program>)
#   The icon in the hicolor theme under the app id: the SVG as scalable, and the PNGs.
function(suite_install_icon program)
  suite_app_id(id ${program})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${program}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${id}.svg)
  suite_icon_pngs(pngs ${program})
  foreach(size png IN ZIP_LISTS suite_icon_sizes pngs)
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${id}.png)
  endforeach()
  add_custom_target(${program}_icons ALL DEPENDS ${pngs})
endfunction()
