# Installation of the four programs, each with a desktop entry, an icon, AppStream metadata
# and a manual page, and the Debian package made of them (cpack -G DEB in the build tree)
# with its copyright file and changelog.
include(GNUInstallDirs)

# Folders made by the installation are rwxr-xr-x whatever the umask, as a package's must be.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Both follow site_address, derived again at every configuration, unless given: a build
# folder configured again with another site_address must not keep the first one's.
set(SUITE_SCREENSHOT_BASE_URL "" CACHE STRING
    "Where the AppStream metadata finds the screenshots (the files of docs/images); empty for https://<site_address>/images")
if(NOT SUITE_SCREENSHOT_BASE_URL)
  set(SUITE_SCREENSHOT_BASE_URL "https://${site_address}/images")
endif()

set(SUITE_PACKAGE_MAINTAINER "" CACHE STRING
    "Maintainer field of the Debian package; empty for Sheet tools maintainers <maintainers@<site_address>>")
if(NOT SUITE_PACKAGE_MAINTAINER)
  set(SUITE_PACKAGE_MAINTAINER "Sheet tools maintainers <maintainers@${site_address}>")
endif()

# Manual pages and the changelog are installed compressed with gzip -9n, as Debian wants
# them: the most compression, and no file name or time stamp inside, so builds repeat.
set(suite_generated ${PROJECT_BINARY_DIR}/packaging)
set(suite_compressed)
function(suite_compress name)
  add_custom_command(OUTPUT ${suite_generated}/${name}.gz
                     COMMAND gzip -9n -k -f ${suite_generated}/${name}
                     DEPENDS ${suite_generated}/${name} ${ARGN} VERBATIM)
  set(suite_compressed ${suite_compressed} ${suite_generated}/${name}.gz PARENT_SCOPE)
endfunction()
function(suite_compressed_file template name)
  configure_file(${template} ${suite_generated}/${name} @ONLY)
  suite_compress(${name} ${template})
  set(suite_compressed ${suite_compressed} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)

foreach(program IN LISTS suite_programs)
  suite_app_id(app_id ${program})
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(CMAKE_OBJCOPY)
    # A stripped install (cpack strips) also drops the compilers' .comment notes, as
    # Debian's own packages do.
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()")
  endif()
  # The desktop entry and the AppStream component, named by the app id and naming it.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${program}.desktop.in
                 ${suite_generated}/${app_id}.desktop @ONLY)
  install(FILES ${suite_generated}/${app_id}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  suite_install_icon(${program})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/metainfo/${program}.metainfo.xml.in
                 ${suite_generated}/${app_id}.metainfo.xml @ONLY)
  install(FILES ${suite_generated}/${app_id}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  suite_compressed_file(${PROJECT_SOURCE_DIR}/packaging/man/${program}.1.in ${program}.1)
  install(FILES ${suite_generated}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The package's own documents: the machine-readable copyright file and the changelog (a
# native package's changelog.gz, in the form of a Debian changelog, made from CHANGELOG.md).
set(suite_package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/sheet-tools)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in
               ${suite_generated}/copyright @ONLY)
install(FILES ${suite_generated}/copyright DESTINATION ${suite_package_doc_dir})
suite_compress(changelog)
install(FILES ${suite_generated}/changelog.gz DESTINATION ${suite_package_doc_dir})

add_custom_target(suite_package_files ALL DEPENDS ${suite_compressed})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sheet-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${site_address}")
set(CPACK_PACKAGE_CONTACT "${SUITE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "map sheet frames as DXF drawings and a WGS 84 to Kentucky grid converter")
set(CPACK_PACKAGE_DESCRIPTION
    "Four small desktop programs for laying out map sheets on a ground grid in feet:
framewright draws a sheet frame with title block and scale strip (DXF R12) and
writes its corner coordinates; Splitmask writes the two rectangles that cover
the frame outside its title block (DXF R12); rectwright writes the bare frame
rectangle (DXF R2010); pointshift converts WGS 84 latitude and longitude to
EPSG:3089, NAD83 / Kentucky Single Zone in US survey feet, and logs the result.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SUITE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${site_address}")
# The shared libraries the programs load are mapped to the Debian packages that ship them
# (Qt 6 Widgets, Gui and Core, PROJ, and the C and C++ runtimes), with the versions the
# binaries need. PROJ's database is data, not a library, so it is named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/deb_tools_check.cmake)
set(CPACK_DEBIAN_PACKAGE_DEPENDS proj-data)
# The site link of every window opens the browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)

include(CPack)
