# The release history, kept once in CHANGELOG.md and read by scripts/changelog:
#   SUITE_APPSTREAM_RELEASES  the <release> elements of the AppStream metadata
#   <build>/packaging/changelog  the Debian changelog of the package
# Both hold the entry of the project version and the older ones. A project version that the
# changelog has no entry for stops the configuration, as a package must not claim a history
# it does not have.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(suite_changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${suite_changelog} ${PROJECT_SOURCE_DIR}/scripts/changelog)

function(suite_read_changelog output command)
  execute_process(COMMAND ${Python3_EXECUTABLE} scripts/changelog
                          --file CHANGELOG.md ${command} ${PROJECT_VERSION} ${ARGN}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE text ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${error}")
  endif()
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

suite_read_changelog(SUITE_APPSTREAM_RELEASES appstream)
string(REGEX REPLACE "\n$" "" SUITE_APPSTREAM_RELEASES "${SUITE_APPSTREAM_RELEASES}")

# Written only when it changed, so that an unchanged history rebuilds nothing.
suite_read_changelog(debian_changelog debian sheet-tools "${SUITE_PACKAGE_MAINTAINER}")
file(WRITE ${suite_generated}/changelog.new "${debian_changelog}")
file(COPY_FILE ${suite_generated}/changelog.new ${suite_generated}/changelog ONLY_IF_DIFFERENT)
file(REMOVE ${suite_generated}/changelog.new)
