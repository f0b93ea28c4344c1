# How a program and a test of this tree are declared, in one place.

# suite_add_program(<name> WINDOW_SOURCES <files...> [LIBRARIES <targets...>])
#   <name>_gui: the program's window and handlers, a library the tests link;
#   <name>:     the program itself, the folder's main.cpp, which only starts the window.
function(suite_add_program name)
  cmake_parse_arguments(arg "" "" "WINDOW_SOURCES;LIBRARIES" ${ARGN})
  add_library(${name}_gui STATIC ${arg_WINDOW_SOURCES})
  target_link_libraries(${name}_gui PUBLIC common ${arg_LIBRARIES})

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_gui)
  set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
  suite_embed_icon(${name})
  if(WIN32)
    suite_add_windows_resources(${name})
  endif()
endfunction()

# suite_add_unit_tests(<target> SOURCES <files...> LIBRARIES <targets...> [PREFIX <prefix>])
#   A GoogleTest executable whose cases are registered one by one with CTest.
function(suite_add_unit_tests target)
  cmake_parse_arguments(arg "" "PREFIX" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
  gtest_discover_tests(${target} TEST_PREFIX "${arg_PREFIX}" DISCOVERY_MODE PRE_TEST)
endfunction()

# suite_add_window_test(<test name> SOURCES <files...> LIBRARIES <targets...>
#                       [DECIMAL_COMMA_TWIN])
#   A Qt Test program driving a real window offscreen, through the scripted dialogs. With
#   DECIMAL_COMMA_TWIN it runs a second time under a German locale, where the C library's
#   decimal separator is a comma: what the window writes must not change.
function(suite_add_window_test name)
  cmake_parse_arguments(arg "DECIMAL_COMMA_TWIN" "" "SOURCES;LIBRARIES" ${ARGN})
  set(target test_${name})
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE test_support_gui ${arg_LIBRARIES})
  set(offscreen "QT_QPA_PLATFORM=offscreen")
  if(WIN32)
    # wine hands no QT_* variable to a Windows program unless it is given as WINEQT_*. Qt Test
    # writes its report to the debugger's output when the program has no console window of
    # its own (the case under wine) unless told to use the standard streams.
    list(APPEND offscreen "WINEQT_QPA_PLATFORM=offscreen" "QT_FORCE_STDERR_LOGGING=1"
         "WINEQT_FORCE_STDERR_LOGGING=1")
  endif()
  add_test(NAME ${name} COMMAND ${target})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${offscreen}")
  set(tests ${name})
  # Not built for Windows: under wine, LC_ALL reaches neither the C runtime's locale (a
  # Windows program starts in "C") nor Qt's system locale, so the twin would prove nothing
  # there; the C runtime under a German locale is covered by test_read_number.
  if(arg_DECIMAL_COMMA_TWIN AND NOT WIN32)
    add_test(NAME ${name}_decimal_comma_locale COMMAND ${target})
    set_tests_properties(${name}_decimal_comma_locale PROPERTIES
                         ENVIRONMENT "${offscreen};LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8")
    list(APPEND tests ${name}_decimal_comma_locale)
  endif()
  # Built for Windows, files are read back through the service on the Linux side.
  if(WIN32 AND "test_support_dxf" IN_LIST arg_LIBRARIES)
    set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED linux_readers)
  endif()
endfunction()
