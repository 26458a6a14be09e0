# Installs the build into a fresh prefix, as the README says (stripped), and
# checks that the program, its help text and its manual page land where they
# belong, that nothing else does, and that the program carries no debugging
# information.
# Run with -DBUILD_DIR=... -DPREFIX=... -DSOURCE_DIR=...
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected bin/zentilo share/doc/zentilo/README.md share/man/man6/zentilo.6 share/zentilo/zentilo.txt)
foreach(path ${expected})
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "missing from the install tree: ${path}")
  endif()
endforeach()
# Nothing else: the Debian package adds its own files (the copyright, the
# changelog) through debhelper, not through these rules.
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "the install tree holds ${installed}, not just ${expected}")
endif()
execute_process(COMMAND ${PREFIX}/bin/zentilo --version RESULT_VARIABLE result
                OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^zentilo ")
  message(FATAL_ERROR "the installed zentilo does not run: ${result} ${version}")
endif()
execute_process(COMMAND readelf -S ${PREFIX}/bin/zentilo RESULT_VARIABLE result OUTPUT_VARIABLE sections)
if(NOT result EQUAL 0 OR sections MATCHES "\\.debug_|\\.symtab")
  message(FATAL_ERROR "the installed zentilo is not stripped (readelf -S: ${result})")
endif()
file(SHA256 ${SOURCE_DIR}/zentilo.txt want)
file(SHA256 ${PREFIX}/share/zentilo/zentilo.txt got)
if(NOT want STREQUAL got)
  message(FATAL_ERROR "the installed help text differs from the source's")
endif()
file(READ ${PREFIX}/share/man/man6/zentilo.6 manual)
if(NOT manual MATCHES "\\.TH ZENTILO 6" OR manual MATCHES "@[A-Z_]+@")
  message(FATAL_ERROR "the manual page is not a configured section 6 page")
endif()
