# How a library, a program and a test of this tree are declared, and the settings every one of
# them carries (C++ standard, include root, warnings, sanitizers), in one place.
#
# Libraries are named suite_<name> and used through their alias suite::<name>; a program's
# window library is suite::<program in lower case>_gui.

# The packages beyond the C++ library and GoogleTest: Qt for the windows, PROJ for pointshift's
# transformation, GeographicLib as the transformation test's oracle. A core-only build looks
# for none of them, and the helpers below leave out every target that needs one.
if(NOT SUITE_CORE_ONLY)
  find_package(Qt6 6.2 REQUIRED COMPONENTS Core Gui Widgets Test)
  # Debian: libproj-dev, and proj-data for proj.db at run time.
  find_package(PROJ 9.1 REQUIRED CONFIG)
  if(SUITE_BUILD_TESTS)
    find_path(GeographicLib_INCLUDE_DIR GeographicLib/LambertConformalConic.hpp REQUIRED)
    find_library(GeographicLib_LIBRARY NAMES GeographicLib REQUIRED)
    add_library(GeographicLib::GeographicLib UNKNOWN IMPORTED)
    set_target_properties(GeographicLib::GeographicLib PROPERTIES
      IMPORTED_LOCATION ${GeographicLib_LIBRARY}
      INTERFACE_INCLUDE_DIRECTORIES ${GeographicLib_INCLUDE_DIR})
  endif()
endif()

# Any sanitizer report ends the program with a failure, so a test that trips one fails.
set(suite_sanitizer_options)
if(SUITE_SANITIZE)
  set(suite_sanitizer_options
      -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
endif()

# suite_target_settings(<target>)
#   C++20, includes rooted at the project ("common/dxf/drawing.hpp", "common/core/path_rules.hpp"),
#   the warnings (errors with SUITE_WERROR) and the sanitizers of SUITE_SANITIZE. Only C++ gets
#   the warnings: the Windows build also compiles resource scripts.
function(suite_target_settings target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(usage PRIVATE)
  else()
    set(usage PUBLIC)
  endif()
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
  target_include_directories(${target} ${usage} ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wpedantic;$<$<BOOL:${SUITE_WERROR}>:-Werror>>"
    ${suite_sanitizer_options})
  # A library's consumers link the sanitizers' run-time libraries its code calls.
  target_link_options(${target} ${usage} ${suite_sanitizer_options})
endfunction()

# Leaves out, in a core-only build, a target that needs a library that build has not got: Qt or
# PROJ (never looked for), or a target of the suite itself left out. <out> is set to TRUE for a
# target to leave out. Elsewhere nothing is left out, and a missing target is CMake's error.
function(suite_left_out out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT SUITE_CORE_ONLY)
    return()
  endif()
  foreach(library IN LISTS ARGN)
    if(library MATCHES "::" AND NOT TARGET ${library})
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# The start of a helper below: the libraries the target links (those given, plus Qt Widgets for
# a QT target) in `libraries`, and, for a target a core-only build leaves out, the end of the
# helper (a return() in a macro returns from the function that calls it).
macro(suite_begin_target)
  set(libraries ${arg_LIBRARIES})
  if(arg_QT)
    list(APPEND libraries Qt6::Widgets)
  endif()
  suite_left_out(left_out ${libraries} ${arg_PRIVATE_LIBRARIES})
  if(left_out)
    return()
  endif()
endmacro()

# The end of a helper below: the target's libraries, with <usage> for `libraries`, and its
# settings. Qt's meta-object compiler runs on the Qt targets only.
macro(suite_finish_target target usage)
  target_link_libraries(${target} ${usage} ${libraries} PRIVATE ${arg_PRIVATE_LIBRARIES})
  suite_target_settings(${target})
  set_target_properties(${target} PROPERTIES AUTOMOC "${arg_QT}")
endmacro()

# suite_add_library(<name> [QT] SOURCES <files...> [LIBRARIES <targets...>]
#                   [PRIVATE_LIBRARIES <targets...>] [DEFINITIONS <definitions...>])
#   The static library suite_<name>, alias suite::<name>. LIBRARIES are part of its interface,
#   PRIVATE_LIBRARIES and the preprocessor DEFINITIONS only of its implementation. QT: it uses
#   Qt Widgets.
function(suite_add_library name)
  cmake_parse_arguments(arg "QT" "" "SOURCES;LIBRARIES;PRIVATE_LIBRARIES;DEFINITIONS" ${ARGN})
  suite_begin_target()
  add_library(suite_${name} STATIC ${arg_SOURCES})
  add_library(suite::${name} ALIAS suite_${name})
  target_compile_definitions(suite_${name} PRIVATE ${arg_DEFINITIONS})
  suite_finish_target(suite_${name} PUBLIC)
endfunction()

# suite_add_executable(<name> [QT] SOURCES <files...> [LIBRARIES <targets...>])
#   A program of the tree that is not one of the suite's: a tool, a sample writer, a benchmark.
function(suite_add_executable name)
  cmake_parse_arguments(arg "QT" "" "SOURCES;LIBRARIES" ${ARGN})
  suite_begin_target()
  add_executable(${name} ${arg_SOURCES})
  suite_finish_target(${name} PRIVATE)
endfunction()

# The programs' window titles, a line "<program><TAB><title>" each, for what looks for their
# windows from outside (the Windows smoke test, the picture tool). Every configuration writes
# it, a core-only one too.
set(suite_window_titles ${CMAKE_BINARY_DIR}/window_titles.txt)
file(WRITE ${suite_window_titles} "")

# suite_add_program(<name> TITLE <title> WINDOW_SOURCES <files...> [LIBRARIES <targets...>])
#   suite::<name in lower case>_gui: the program's window and handlers, a library the tests
#   link, whose window takes its title from WINDOW_TITLE; <name>: the program itself, the
#   folder's main.cpp, which only starts the window, given its app id as SUITE_APP_ID. The
#   title goes into window_titles.txt; the programs built are collected in the global
#   property SUITE_BUILT_PROGRAMS.
function(suite_add_program name)
  cmake_parse_arguments(arg "" "TITLE" "WINDOW_SOURCES;LIBRARIES" ${ARGN})
  string(TOLOWER ${name} lower)
  file(APPEND ${suite_window_titles} "${name}\t${arg_TITLE}\n")
  suite_add_library(${lower}_gui QT SOURCES ${arg_WINDOW_SOURCES}
                    LIBRARIES suite::shell ${arg_LIBRARIES}
                    DEFINITIONS WINDOW_TITLE="${arg_TITLE}")
  if(NOT TARGET suite::${lower}_gui)
    return()
  endif()
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE suite::${lower}_gui)
  suite_app_id(app_id ${name})
  target_compile_definitions(${name} PRIVATE SUITE_APP_ID="${app_id}")
  suite_target_settings(${name})
  set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
  suite_embed_icon(${name})
  if(WIN32)
    suite_add_windows_resources(${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY SUITE_BUILT_PROGRAMS ${name})
endfunction()

# suite_add_unit_tests(<target> SOURCES <files...> LIBRARIES <targets...> [PREFIX <prefix>]
#                      [PROPERTIES <test properties...>])
#   A GoogleTest executable whose cases are registered one by one with CTest, each with the
#   given test properties.
function(suite_add_unit_tests target)
  cmake_parse_arguments(arg "" "PREFIX" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
  suite_begin_target()
  add_executable(${target} ${arg_SOURCES})
  list(APPEND libraries GTest::gtest_main)
  suite_finish_target(${target} PRIVATE)
  set(properties)
  if(arg_PROPERTIES)
    set(properties PROPERTIES ${arg_PROPERTIES})
  endif()
  gtest_discover_tests(${target} TEST_PREFIX "${arg_PREFIX}" DISCOVERY_MODE PRE_TEST
                       ${properties})
endfunction()

# suite_add_window_test(<test name> SOURCES <files...> LIBRARIES <targets...>
#                       [DECIMAL_COMMA_TWIN] [SMALL_SCREEN_FUNCTIONS <functions...>]
#                       [ATSPI_FUNCTIONS <functions...>])
#   A Qt Test program driving a real window offscreen, through the scripted dialogs, and the
#   runs of it that the options ask for: under a German locale
#   (suite_add_decimal_comma_twin), on small screens (suite_add_small_screen_tests) and with
#   a screen reader's view of the window (suite_add_atspi_test).
function(suite_add_window_test name)
  cmake_parse_arguments(arg "DECIMAL_COMMA_TWIN" ""
                        "SOURCES;LIBRARIES;SMALL_SCREEN_FUNCTIONS;ATSPI_FUNCTIONS" ${ARGN})
  set(target test_${name})
  suite_add_executable(${target} QT SOURCES ${arg_SOURCES}
                       LIBRARIES suite::test_window ${arg_LIBRARIES})
  if(NOT TARGET ${target})
    return()
  endif()
  target_compile_definitions(
    ${target} PRIVATE ATSPI_READER="${PROJECT_SOURCE_DIR}/tests/support/atspi_reader.py")
  suite_qt_test_environment(offscreen QT_QPA_PLATFORM=offscreen)
  add_test(NAME ${name} COMMAND ${target})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${offscreen}")
  # Built for Windows, files are read back through the service on the Linux side.
  if(WIN32 AND "suite::test_readback" IN_LIST arg_LIBRARIES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED linux_readers)
  endif()
  if(arg_DECIMAL_COMMA_TWIN)
    suite_add_decimal_comma_twin(${name} ${target} "${offscreen}")
  endif()
  if(arg_SMALL_SCREEN_FUNCTIONS)
    suite_add_small_screen_tests(${name} ${target} ${arg_SMALL_SCREEN_FUNCTIONS})
  endif()
  if(arg_ATSPI_FUNCTIONS)
    suite_add_atspi_test(${name} ${target} ${arg_ATSPI_FUNCTIONS})
  endif()
endfunction()

# suite_qt_test_environment(<variable> <QT_NAME=value>...)
#   The environment of a Qt test program: the given Qt variables and, built for Windows, each
#   again as WINEQT_* (wine hands no QT_* variable to a Windows program unless it is given so),
#   with Qt Test's report on the standard streams: a program with no console window of its own
#   (the case under wine) writes it to the debugger's output otherwise.
function(suite_qt_test_environment variable)
  set(environment ${ARGN})
  if(WIN32)
    list(APPEND environment QT_FORCE_STDERR_LOGGING=1)
    list(TRANSFORM environment PREPEND WINE OUTPUT_VARIABLE wine_twins)
    list(APPEND environment ${wine_twins})
  endif()
  set(${variable} ${environment} PARENT_SCOPE)
endfunction()

# suite_add_decimal_comma_twin(<test name> <target> <environment>)
#   <test name>_decimal_comma_locale: the window test again under a German locale, where the C
#   library's decimal separator is a comma: what the window writes must not change. Not for
#   Windows: under wine, LC_ALL reaches neither the C runtime's locale (a Windows program
#   starts in "C") nor Qt's system locale, so the twin would prove nothing there; the C
#   runtime under a German locale is covered by test_read_number.
function(suite_add_decimal_comma_twin name target environment)
  if(WIN32)
    return()
  endif()
  add_test(NAME ${name}_decimal_comma_locale COMMAND ${target})
  set_tests_properties(${name}_decimal_comma_locale PROPERTIES
                       ENVIRONMENT "${environment};LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8")
endfunction()

# suite_add_small_screen_tests(<test name> <target> <functions...>)
#   <test name>_1366x768_scale_<1, 2, 3>: the test functions named run again on a 1366 x 768
#   screen at each scale. The offscreen platform takes its screens from a file, named relative
#   to the test's folder, since the platform's options are separated by colons, which a
#   Windows path has.
function(suite_add_small_screen_tests name target)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/small_screen.json
       "{\"screens\": [{\"name\": \"small\", \"x\": 0, \"y\": 0, \"width\": 1366, "
       "\"height\": 768, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
  foreach(scale 1 2 3)
    suite_qt_test_environment(small QT_QPA_PLATFORM=offscreen:configfile=small_screen.json
                              QT_SCALE_FACTOR=${scale})
    add_test(NAME ${name}_1366x768_scale_${scale} COMMAND ${target} ${ARGN}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}_1366x768_scale_${scale} PROPERTIES ENVIRONMENT "${small}")
  endforeach()
endfunction()

# suite_add_atspi_test(<test name> <target> <functions...>)
#   <test name>_atspi: the test functions named, natively, on a private X server with the
#   AT-SPI bus, where a screen reader's view of the window is read; elsewhere they skip.
function(suite_add_atspi_test name target)
  if(WIN32)
    return()
  endif()
  add_test(NAME ${name}_atspi
           COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with_atspi.sh $<TARGET_FILE:${target}>
                   ${ARGN})
  # Its own X server and buses each run: safe beside the others.
  set_tests_properties(${name}_atspi PROPERTIES TIMEOUT 120)
endfunction()
