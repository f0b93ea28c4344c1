# Installation of the four programs, each with a desktop entry and an icon, and the Debian
# package made of them (cpack -G DEB in the build tree).
include(GNUInstallDirs)

set(suite_programs framewright Splitmask rectwright pointshift)
foreach(program IN LISTS suite_programs)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${program}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()

set(SUITE_PACKAGE_MAINTAINER "Sheet tools maintainers <maintainers@${site_address}>"
    CACHE STRING "Maintainer field of the Debian package")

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
set(CPACK_DEBIAN_PACKAGE_DEPENDS proj-data)

include(CPack)

# The package test checks the Depends line of a normal build; a sanitizer build links other
# libraries by design, so it has no package test.
if(SUITE_BUILD_TESTS AND NOT SUITE_SANITIZE)
  add_subdirectory(tests/packaging)
endif()
