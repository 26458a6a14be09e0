# The Debian package: `cmake --build build --target package` makes
# zentilo_<version>_<arch>.deb with CPack's DEB generator.
#
# The program looks for its installed help text in the data directory that
# was compiled into it (ZENTILO_DATA_DIR, from CMAKE_INSTALL_FULL_DATADIR). The
# package puts the help text in /usr/share/zentilo, so it is made only from a
# build configured for that prefix:
#
#   cmake -S . -B build-deb -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build-deb --target package
#
# From a build for any other prefix the package target stops with a message
# instead of shipping a program that looks for its help text where the
# package does not put it.
#
# The package has install rules of its own, in the component "deb" and left
# out of a plain `cmake --install`: the stripped program in /usr/games, the
# help text, the manual page gzipped, and the README, copyright and changelog
# that Debian wants in /usr/share/doc/zentilo. A plain install still puts the
# program in bin/, the help text in share/zentilo/ and the manual page in
# share/man/man6/ under any prefix.

set(ZENTILO_PACKAGE_MAINTAINER "Zentilo-tekijät <zentilo@example.org>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")

find_program(ZENTILO_GZIP gzip)
if(NOT ZENTILO_GZIP)
  message(STATUS "gzip not found: no Debian package target")
  return()
endif()

# Where the package puts the help text, to compare with where the program
# will look for it.
set(ZENTILO_PACKAGE_PREFIX /usr)
if(IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  set(ZENTILO_PACKAGE_DATA_DIR "${CMAKE_INSTALL_DATADIR}/zentilo")
else()
  set(ZENTILO_PACKAGE_DATA_DIR "${ZENTILO_PACKAGE_PREFIX}/${CMAKE_INSTALL_DATADIR}/zentilo")
endif()
cmake_path(SET ZENTILO_COMPILED_DATA_DIR NORMALIZE "${ZENTILO_DATA_DIR}")
cmake_path(SET ZENTILO_PACKAGE_DATA_DIR NORMALIZE "${ZENTILO_PACKAGE_DATA_DIR}")
if(NOT ZENTILO_COMPILED_DATA_DIR STREQUAL ZENTILO_PACKAGE_DATA_DIR)
  string(CONCAT CPACK_ZENTILO_WRONG_PREFIX
      "The Debian package puts the help text in ${ZENTILO_PACKAGE_DATA_DIR}, but this build's "
      "program looks for it in ${ZENTILO_DATA_DIR}. Make the package from a build configured "
      "with -DCMAKE_INSTALL_PREFIX=${ZENTILO_PACKAGE_PREFIX}, for example:\n"
      "  cmake -S ${PROJECT_SOURCE_DIR} -B build-deb -DCMAKE_INSTALL_PREFIX=${ZENTILO_PACKAGE_PREFIX}\n"
      "  cmake --build build-deb --target package")
  message(STATUS "Debian package: needs a build configured with "
                 "-DCMAKE_INSTALL_PREFIX=${ZENTILO_PACKAGE_PREFIX}; this one is for ${CMAKE_INSTALL_PREFIX}")
endif()

# Debian wants the manual page and the changelog compressed with gzip -9, and
# -n keeps the name and time out of them so that rebuilds match.
set(ZENTILO_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${ZENTILO_PACKAGE_FILES}/changelog @ONLY)
add_custom_command(OUTPUT ${ZENTILO_PACKAGE_FILES}/zentilo.6.gz
  COMMAND ${ZENTILO_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/zentilo.6 > ${ZENTILO_PACKAGE_FILES}/zentilo.6.gz
  DEPENDS ${CMAKE_BINARY_DIR}/zentilo.6
  VERBATIM)
add_custom_command(OUTPUT ${ZENTILO_PACKAGE_FILES}/changelog.gz
  COMMAND ${ZENTILO_GZIP} -9 -n -c ${ZENTILO_PACKAGE_FILES}/changelog > ${ZENTILO_PACKAGE_FILES}/changelog.gz
  DEPENDS ${ZENTILO_PACKAGE_FILES}/changelog
  VERBATIM)
# Part of the default build: the package target builds only that before cpack
# installs the package's files.
add_custom_target(zentilo_package_files ALL
  DEPENDS ${ZENTILO_PACKAGE_FILES}/zentilo.6.gz ${ZENTILO_PACKAGE_FILES}/changelog.gz)

install(TARGETS zentilo RUNTIME DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/zentilo.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zentilo COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${ZENTILO_PACKAGE_FILES}/zentilo.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
              ${ZENTILO_PACKAGE_FILES}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentilo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZENTILO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${ZENTILO_PACKAGE_PREFIX})
# Only the package's own rules: the plain ones would add bin/zentilo and an
# uncompressed manual page.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};deb;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "five-level cellular automaton on an 80x25 colour text screen")
# Debian shows the long description as it stands, so its lines are broken
# here to fit 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Zentilo is a full-screen, keyboard-driven simulator of a cellular\n"
    "automaton whose cells have five levels. Every cell of a 55 x 18 field is\n"
    "drawn as an @ in the colour of its level; one generation lowers, keeps or\n"
    "raises each level by where the sum of the levels around it falls among\n"
    "four life limits that the player sets. The field can be drawn by hand or\n"
    "filled at random, stepped one generation at a time or run in a loop, and\n"
    "saved on quitting.\n"
    "\n"
    "The program's texts are in Finnish; its manual page describes every\n"
    "screen in English. It needs a terminal of at least 80 x 25.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read by cpack itself, where it stops a package from a build for another
# prefix.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/debian/package_prefix_check.cmake)
include(CPack)
