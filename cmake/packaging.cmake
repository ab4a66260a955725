# Installing LOFTWICK: both programs and their manual pages (`cmake --install`), and the
# Debian package that `cpack -G DEB` builds from the same install rules.
include(GNUInstallDirs)

foreach(program loftwick loftwick-view)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Manual pages are installed compressed, as Debian keeps them.
set(LOFTWICK_MAN_PAGES loftwick.1 loftwick-view.1)
find_program(LOFTWICK_GZIP gzip)
set(man_page_files)
foreach(page ${LOFTWICK_MAN_PAGES})
  set(source ${PROJECT_SOURCE_DIR}/doc/${page})
  if(LOFTWICK_GZIP)
    set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(
      OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${LOFTWICK_GZIP} -9 -n -c ${source} > ${compressed}
      DEPENDS ${source}
      COMMENT "Compressing ${page}")
    list(APPEND man_page_files ${compressed})
  else()
    list(APPEND man_page_files ${source})
  endif()
endforeach()
add_custom_target(loftwick_man_pages ALL DEPENDS ${man_page_files})
install(FILES ${man_page_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

# The copyright file Debian wants in every package: the licence, from LICENSE.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/copyright COPYONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME loftwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "LOFTWICK")
set(CPACK_PACKAGE_CONTACT
    "LOFTWICK maintainers <maintainers@users.noreply.c-seed-7c467860.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "enter a CD's FILES.BBS into a file area of a Renegade BBS")
# The extended description: CPack puts the summary above it and indents its lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "loftwick enters every file of a CD-ROM (or of any directory) into one of the
file areas of a Renegade BBS as if the sysop had uploaded it: it reads the CD's
FILES.BBS and appends byte-exact records to the area's .dir file and to
extended.dat, and a line to sysop.log. It runs beside a BBS under DOSBox or
DOSEMU on the same files, while the BBS is up, through 80x25 colour text
screens or unattended from cron. It never rewrites an existing record and
takes no locks.

loftwick-view shows the records of the BBS's files as a table or as JSON.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The run-time libraries the programs link, as dpkg-shlibdeps finds them; where it is
# not installed, the two that a C++ program of this build needs.
find_program(LOFTWICK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(LOFTWICK_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6")
endif()
include(CPack)

# Packs this build tree (a release build: the sanitizer build leaves the test out), installs
# the package into an empty root and runs what it installed.
if(LOFTWICK_TESTS)
  add_test(NAME package
           COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/test_package.sh ${PROJECT_SOURCE_DIR}
                   ${PROJECT_BINARY_DIR})
  set_tests_properties(package PROPERTIES LABELS slow TIMEOUT 300)
endif()
