# Read by cpack before it installs anything: a Debian package made from a
# build whose program looks for its help text outside the package's
# /usr/share/zentilo would be broken, so cpack stops instead. packaging.cmake
# leaves the reason in CPACK_ZENTILO_WRONG_PREFIX when that is so.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_ZENTILO_WRONG_PREFIX)
  message(FATAL_ERROR "${CPACK_ZENTILO_WRONG_PREFIX}")
endif()
