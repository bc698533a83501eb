# Writes the page's service worker (web/page/service-worker.js) into the built site with the list
# of files it keeps and a version that is a digest of those files' names and contents: any change
# to any of them is a new version, and the page's visitors get the new build whole.
# Usage: cmake -DSITE=DIR -DFILES="a;b/c" -DTEMPLATE=FILE -DOUTPUT=FILE -P offline.cmake
foreach(v SITE FILES TEMPLATE OUTPUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "offline.cmake: ${v} is not set")
  endif()
endforeach()
set(digests "")
set(names "")
foreach(f ${FILES})
  if(NOT EXISTS "${SITE}/${f}")
    message(FATAL_ERROR "offline.cmake: ${SITE}/${f} is missing")
  endif()
  file(SHA256 "${SITE}/${f}" digest)
  string(APPEND digests "${f} ${digest}\n")
  list(APPEND names "\"${f}\"")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING "${all}" 0 16 OFFLINE_VERSION)
# The page itself is kept under the site's own address too, where the page is opened.
list(PREPEND names "\"./\"")
list(JOIN names ", " OFFLINE_FILES)
set(OFFLINE_FILES "[${OFFLINE_FILES}]")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
