# The browser build (emcmake cmake ...): the program compiled to WebAssembly
# with the browser console device, and the page around it, in a static folder
# web/ of the build that any file server can serve from any path.
#
# The page needs xterm.js and fflate from npm; the configure installs the
# packages web/package-lock.json pins with `npm ci` in the build tree
# (npm-packages/ of the build), never in the source tree. The browser tests
# run from there too, beside their puppeteer-core. The icons are drawn at
# build time by web/tools/make_icons.mjs on the Node that Emscripten runs on.

set(ZENTILO_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(ZENTILO_WEB_SOURCE ${CMAKE_SOURCE_DIR}/web)

# The program unwinds to its end with an exception; Emscripten leaves
# catching out unless asked, in every object that throws or catches.
set(zentilo_layer_targets console sim files terminal savefiles screen commands program)
foreach(layer ${zentilo_layer_targets})
  target_compile_options(zentilo_${layer} PRIVATE -fexceptions)
endforeach()

# The browser's layer is made with the others, in the top CMakeLists.txt.
target_compile_options(zentilo_browser PRIVATE -fexceptions)

add_executable(zentilo_web src/browser/browser_main.cpp)
target_compile_options(zentilo_web PRIVATE -fexceptions)
target_link_libraries(zentilo_web PRIVATE zentilo_browser)
set_target_properties(zentilo_web PROPERTIES
  OUTPUT_NAME zentilo
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${ZENTILO_WEB_DIR})
# Debian's Emscripten runs its JavaScript optimizer on the system Node, which
# finds the acorn parser (node-acorn) only in /usr/share/nodejs.
if(NOT DEFINED ENV{NODE_PATH} AND EXISTS /usr/share/nodejs/acorn)
  set_target_properties(zentilo_web PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
endif()
set(zentilo_bridge ${CMAKE_SOURCE_DIR}/src/browser/page_bridge.js)
target_link_options(zentilo_web PRIVATE
  -fexceptions
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['zentilo_page_wait','zentilo_page_begin_run','zentilo_page_before_read','zentilo_page_end_run']"
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  # The calls the page reads the game in play through (game_in_play.h).
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_zentilo_game_generation','_zentilo_game_modified','_zentilo_game_save_file']"
  --js-library ${zentilo_bridge}
  # The help text, where the program looks when the working directory has
  # none: the working directory holds only what the user saves.
  --preload-file ${CMAKE_SOURCE_DIR}/zentilo.txt@${ZENTILO_DATA_DIR}/zentilo.txt)
set_property(TARGET zentilo_web APPEND PROPERTY LINK_DEPENDS ${zentilo_bridge} ${CMAKE_SOURCE_DIR}/zentilo.txt)

# xterm.js and fflate, from npm, installed when the configure finds one
# missing or the lock file changed.
set(ZENTILO_NPM_DIR ${CMAKE_BINARY_DIR}/npm-packages)
set(zentilo_xterm ${ZENTILO_NPM_DIR}/node_modules/@xterm/xterm)
set(zentilo_fflate ${ZENTILO_NPM_DIR}/node_modules/fflate)
file(MAKE_DIRECTORY ${ZENTILO_NPM_DIR})
configure_file(${ZENTILO_WEB_SOURCE}/package.json ${ZENTILO_NPM_DIR}/package.json COPYONLY)
configure_file(${ZENTILO_WEB_SOURCE}/package-lock.json ${ZENTILO_NPM_DIR}/package-lock.json COPYONLY)
# The lock file the packages there came from, as its SHA-256 in a stamp
# beside them (tests/browser/run_browser_tests.sh writes the same stamp).
file(SHA256 ${ZENTILO_NPM_DIR}/package-lock.json zentilo_lock_hash)
set(zentilo_npm_stamp ${ZENTILO_NPM_DIR}/node_modules/.zentilo-lock-sha256)
set(zentilo_installed "")
if(EXISTS ${zentilo_npm_stamp})
  file(READ ${zentilo_npm_stamp} zentilo_installed)
  string(STRIP "${zentilo_installed}" zentilo_installed)
endif()
if(NOT EXISTS ${zentilo_xterm}/lib/xterm.js OR NOT EXISTS ${zentilo_fflate}/umd/index.js
   OR NOT zentilo_installed STREQUAL zentilo_lock_hash)
  find_program(ZENTILO_NPM npm REQUIRED)
  message(STATUS "Zentilo: installing the page's packages with npm ci in ${ZENTILO_NPM_DIR}")
  execute_process(COMMAND ${ZENTILO_NPM} ci --no-audit --no-fund
                  WORKING_DIRECTORY ${ZENTILO_NPM_DIR} RESULT_VARIABLE npm_result)
  if(NOT npm_result EQUAL 0 OR NOT EXISTS ${zentilo_xterm}/lib/xterm.js OR NOT EXISTS ${zentilo_fflate}/umd/index.js)
    message(FATAL_ERROR "npm ci in ${ZENTILO_NPM_DIR} failed; the page needs xterm.js and fflate from it")
  endif()
  file(WRITE ${zentilo_npm_stamp} "${zentilo_lock_hash}\n")
endif()

set(zentilo_page_files index.html zentilo_page.js zentilo_page.css save_store.js game_lock.js
    crc32.js bounded_inflate.js zip_reader.js save_set_files.js share_link.js blink_layer.js screen_fit.js
    tap_to_play.js save_set_controls.js rle_pattern.js rle_controls.js site_updates.js
    manifest.webmanifest)
set(zentilo_site_files "")
foreach(file ${zentilo_page_files})
  add_custom_command(
    OUTPUT ${ZENTILO_WEB_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZENTILO_WEB_SOURCE}/${file} ${ZENTILO_WEB_DIR}/${file}
    DEPENDS ${ZENTILO_WEB_SOURCE}/${file})
  list(APPEND zentilo_site_files ${ZENTILO_WEB_DIR}/${file})
endforeach()
# The packages' files, each under the name the page asks for.
set(zentilo_package_files
  ${zentilo_xterm}/lib/xterm.js xterm.js
  ${zentilo_xterm}/css/xterm.css xterm.css
  ${zentilo_fflate}/umd/index.js fflate.js)
while(zentilo_package_files)
  list(POP_FRONT zentilo_package_files from name)
  add_custom_command(
    OUTPUT ${ZENTILO_WEB_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${from} ${ZENTILO_WEB_DIR}/${name}
    DEPENDS ${from})
  list(APPEND zentilo_site_files ${ZENTILO_WEB_DIR}/${name})
endwhile()
find_program(ZENTILO_NODE NAMES node nodejs REQUIRED)
set(zentilo_icons ${ZENTILO_WEB_DIR}/icons/icon-192.png ${ZENTILO_WEB_DIR}/icons/icon-512.png)
add_custom_command(
  OUTPUT ${zentilo_icons}
  COMMAND ${ZENTILO_NODE} ${ZENTILO_WEB_SOURCE}/tools/make_icons.mjs ${ZENTILO_WEB_DIR}/icons
  DEPENDS ${ZENTILO_WEB_SOURCE}/tools/make_icons.mjs ${ZENTILO_WEB_SOURCE}/tools/crc32.mjs)
list(APPEND zentilo_site_files ${zentilo_icons})
add_custom_target(zentilo_site ALL DEPENDS ${zentilo_site_files})
add_dependencies(zentilo_web zentilo_site)

# The service worker, stamped with the build's hash once everything else of
# the site is made; it runs at every build and rewrites the worker only when
# a file changed.
set(zentilo_cached_files ${zentilo_page_files} xterm.js xterm.css fflate.js zentilo.js zentilo.wasm zentilo.data
    icons/icon-192.png icons/icon-512.png)
string(REPLACE ";" "|" zentilo_cached_list "${zentilo_cached_files}")
add_custom_target(zentilo_service_worker ALL
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${ZENTILO_WEB_SOURCE}/service_worker.js
          -DOUTPUT=${ZENTILO_WEB_DIR}/service_worker.js -DSITE_DIR=${ZENTILO_WEB_DIR}
          -DFILES=${zentilo_cached_list} -P ${CMAKE_SOURCE_DIR}/cmake/stamp_service_worker.cmake
  VERBATIM)
add_dependencies(zentilo_service_worker zentilo_web zentilo_site)

# The screen's geometry for the browser tests, made from the program's own
# layout by a small program run on Node, into the build tree beside the
# packages the tests run with (they import ../generated/field_geometry.mjs).
add_executable(zentilo_field_geometry ${CMAKE_SOURCE_DIR}/tests/browser/field_geometry_module.cpp)
target_link_libraries(zentilo_field_geometry PRIVATE zentilo_screen)
# One file, the WebAssembly inside it: Node then has nothing to fetch.
target_link_options(zentilo_field_geometry PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)
set_target_properties(zentilo_field_geometry PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
zentilo_layer_user(tests/browser zentilo_field_geometry)
set(zentilo_field_geometry_module ${ZENTILO_NPM_DIR}/generated/field_geometry.mjs)
add_custom_command(
  OUTPUT ${zentilo_field_geometry_module}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZENTILO_NPM_DIR}/generated
  COMMAND ${ZENTILO_NODE} $<TARGET_FILE:zentilo_field_geometry> > ${zentilo_field_geometry_module}
  DEPENDS zentilo_field_geometry)
add_custom_target(zentilo_test_geometry ALL DEPENDS ${zentilo_field_geometry_module})
