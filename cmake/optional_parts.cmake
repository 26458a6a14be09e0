# The tests and the benchmarks need libraries the program does not. Left at
# AUTO they are built when those libraries are found, and one message says
# what is skipped and why; ON makes the libraries required.
set(ZENTILO_SKIPPED "")
find_package(PkgConfig QUIET)

# Sets BUILD_VARIABLE to whether the part is built: never when SETTING is
# OFF; with AUTO only when nothing is MISSING (a list of what was not found),
# else the part goes into the message; with ON a missing library stops the
# configure.
function(zentilo_optional_part build_variable setting part)
  set(missing ${ARGN})
  set(build ON)
  if(setting STREQUAL "OFF" OR NOT setting)
    set(build OFF)
  elseif(missing)
    list(JOIN missing ", " missing)
    if(NOT setting STREQUAL "AUTO")
      message(FATAL_ERROR "${part} need ${missing}")
    endif()
    set(build OFF)
    list(APPEND ZENTILO_SKIPPED "${part} (no ${missing})")
    set(ZENTILO_SKIPPED "${ZENTILO_SKIPPED}" PARENT_SCOPE)
  endif()
  set(${build_variable} ${build} PARENT_SCOPE)
endfunction()

# What is missing of a library found through pkg-config, named as the user
# fixes it: the library's package when pkg-config is there; without
# pkg-config, pkg-config alone when the library's header and file are there
# anyway, else both.
function(zentilo_pkg_config_missing out title package header library)
  if(PKG_CONFIG_FOUND)
    set(${out} "${title} (${package})" PARENT_SCOPE)
    return()
  endif()
  find_path(ZENTILO_${library}_HEADER ${header})
  find_library(ZENTILO_${library}_LIBRARY ${library})
  if(ZENTILO_${library}_HEADER AND ZENTILO_${library}_LIBRARY)
    set(${out} "pkg-config, which finds ${title}" PARENT_SCOPE)
  else()
    set(${out} "${title} (${package}) and pkg-config, which finds it" PARENT_SCOPE)
  endif()
endfunction()

# Tests: GoogleTest, and libvterm through pkg-config.
set(missing "")
if(ZENTILO_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    list(APPEND missing "GoogleTest (libgtest-dev)")
  endif()
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
  endif()
  if(NOT VTERM_FOUND)
    zentilo_pkg_config_missing(what libvterm libvterm-dev vterm.h vterm)
    list(APPEND missing "${what}")
  endif()
endif()
zentilo_optional_part(ZENTILO_BUILD_TESTS "${ZENTILO_TESTS}" "the tests" ${missing})

# Benchmarks: Google Benchmark, ncursesw beside the renderer, and libvterm
# to replay the optimal streams the renderer is measured against.
set(missing "")
if(ZENTILO_BENCHMARKS)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    list(APPEND missing "Google Benchmark (libbenchmark-dev)")
  endif()
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(NCURSESW QUIET IMPORTED_TARGET ncursesw)
    pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
  endif()
  if(NOT NCURSESW_FOUND)
    zentilo_pkg_config_missing(what ncursesw libncurses-dev ncurses.h ncursesw)
    list(APPEND missing "${what}")
  endif()
  if(NOT VTERM_FOUND)
    zentilo_pkg_config_missing(what libvterm libvterm-dev vterm.h vterm)
    list(APPEND missing "${what}")
  endif()
endif()
zentilo_optional_part(ZENTILO_BUILD_BENCHMARKS "${ZENTILO_BENCHMARKS}" "the benchmarks" ${missing})

if(ZENTILO_SKIPPED)
  list(JOIN ZENTILO_SKIPPED "; " skipped)
  message(STATUS "Zentilo: not building ${skipped}. The program builds without them; "
                 "tests/run-all installs what they need.")
endif()
