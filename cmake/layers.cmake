# zentilo_layer(NAME [DEPENDS LAYER...] [EXCLUDE FILE...])
#
# Makes the library zentilo_NAME of every source in src/NAME/ and links it to
# the layers it depends on. Its headers are reached as "NAME/file.h" through
# a folder of the build that holds only a link to src/NAME, so a layer, and
# everything linked to it, sees the headers of exactly the layers below it.
function(zentilo_layer name)
  cmake_parse_arguments(LAYER "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  foreach(excluded ${LAYER_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${name}/${excluded})
  endforeach()
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${name} ${root}/${name} SYMBOLIC)
  add_library(zentilo_${name} STATIC ${sources})
  target_include_directories(zentilo_${name} PUBLIC ${root})
  foreach(dependency ${LAYER_DEPENDS})
    target_link_libraries(zentilo_${name} PUBLIC zentilo_${dependency})
  endforeach()
endfunction()
