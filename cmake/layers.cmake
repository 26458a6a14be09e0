# zentilo_layer(NAME [DEPENDS LAYER...] [EXCLUDE FILE...] [ONLY_IF VARIABLE])
#
# Makes the library zentilo_NAME of every source in src/NAME/ and links it to
# the layers it depends on. Its headers are reached as "NAME/file.h" through
# a folder of the build that holds only a link to src/NAME, so a layer, and
# everything linked to it, sees the headers of exactly the layers below it.
# With ONLY_IF the library is made only when the variable is true (the
# browser's layer, in the browser build); the layer's row of the table below
# is written in every build, so its includes are checked in every build.
#
# The layer table: the build writes, at every configure, one row per layer
# ("layer NAME LAYER..." with the layers it may include) and one per folder
# or file that is built into a program or test of its own ("user PATH
# LAYER..." with every layer its target links, directly or through others).
# The layers test reads it; this file is the only list of the layer graph.
set(ZENTILO_LAYER_TABLE ${CMAKE_BINARY_DIR}/layers/layer_table.txt)
file(WRITE ${ZENTILO_LAYER_TABLE}
  "# Written by cmake/layers.cmake at configure time; read by the layers test.\n")

function(zentilo_layer name)
  cmake_parse_arguments(LAYER "" "ONLY_IF" "DEPENDS;EXCLUDE" ${ARGN})
  list(JOIN LAYER_DEPENDS " " row)
  file(APPEND ${ZENTILO_LAYER_TABLE} "layer ${name} ${row}\n")
  set_property(GLOBAL APPEND PROPERTY ZENTILO_LAYERS ${name})
  if(LAYER_ONLY_IF AND NOT ${LAYER_ONLY_IF})
    return()
  endif()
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

# The layers a target links, directly or through the libraries it links.
function(zentilo_linked_layers target out)
  set(layers "")
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(NOT link MATCHES "^zentilo_(.+)$" OR NOT TARGET ${link})
      continue()
    endif()
    get_property(all GLOBAL PROPERTY ZENTILO_LAYERS)
    if(CMAKE_MATCH_1 IN_LIST all)
      list(APPEND layers ${CMAKE_MATCH_1})
    endif()
    zentilo_linked_layers(${link} below)
    list(APPEND layers ${below})
  endforeach()
  list(REMOVE_DUPLICATES layers)
  set(${out} ${layers} PARENT_SCOPE)
endfunction()

# zentilo_layer_user(PATH TARGET): the row of a folder or file (relative to
# the source tree) whose code is built into TARGET; call it after the
# target's libraries are linked.
function(zentilo_layer_user path target)
  zentilo_linked_layers(${target} layers)
  list(SORT layers)
  list(JOIN layers " " row)
  file(APPEND ${ZENTILO_LAYER_TABLE} "user ${path} ${row}\n")
endfunction()
