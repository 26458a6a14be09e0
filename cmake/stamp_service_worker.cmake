# Writes the site's service worker: the template with the build's hash and
# every site file's SHA-256 put in, so the worker changes exactly when a
# file of the site does. Run as a script:
#   cmake -DTEMPLATE=... -DOUTPUT=... -DSITE_DIR=... -DFILES=a|b|c -P stamp_service_worker.cmake
string(REPLACE "|" ";" FILES "${FILES}")
set(entries "")
set(all "")
foreach(name ${FILES})
  file(SHA256 ${SITE_DIR}/${name} digest)
  string(APPEND entries "\n  ['${name}', '${digest}'],")
  string(APPEND all "${name} ${digest}\n")
endforeach()
string(SHA256 build "${all}")
string(SUBSTRING "${build}" 0 16 ZENTILO_BUILD)
set(ZENTILO_SITE_FILES "[${entries}\n]")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
