# Run by CPack after it has laid out the package's files and before it packs
# them: a package that lacks a manual page is refused, never shipped.
foreach(page share/man/man1/tolvane.1.gz share/man/zh_CN/man1/tolvane.1.gz)
  file(GLOB_RECURSE found "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/${page}")
  if(NOT found)
    message(FATAL_ERROR "The package lacks ${page}: help2man, localedef or the zh_CN locale "
                        "source was missing when the build was configured. "
                        "Run scripts/package.sh, which installs them and makes the package.")
  endif()
endforeach()
