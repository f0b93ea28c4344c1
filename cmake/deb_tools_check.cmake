# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE). The Debian package's
# Depends line comes from dpkg-shlibdeps (dpkg-dev), which cpack runs on the files that `file`
# reports as ELF executables: without either, stop at once, saying which and how to install it.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(missing)
  foreach(tool file dpkg-shlibdeps)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
      list(APPEND missing ${tool})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing " and " names)
    message(FATAL_ERROR "cpack -G DEB needs ${names}: install the packages file and dpkg-dev "
            "(scripts/setup package).")
  endif()
endif()
