# Completes the browser build's folder after each link (cmake -P, run by src/CMakeLists.txt):
# copies the page (web/) beside the program, with the sizes of the files it downloads (for its
# progress bar) and a version (which keeps browsers from mixing cached files of two builds)
# written into index.html, so that the page starts its downloads without asking for them.
#   -DTR_PAGE_DIR=<web folder of the source tree> -DTR_WEB_DIST=<build's dist folder>

foreach(file page.js page.css)
  file(COPY_FILE ${TR_PAGE_DIR}/${file} ${TR_WEB_DIST}/${file} ONLY_IF_DIFFERENT)
endforeach()

set(_sizes "")
set(_hashes "")
foreach(file tangle-race.js tangle-race.wasm tangle-race.data)
  if(NOT EXISTS ${TR_WEB_DIST}/${file})
    message(FATAL_ERROR "${TR_WEB_DIST}/${file} is missing")
  endif()
  file(SIZE ${TR_WEB_DIST}/${file} _size)
  file(SHA256 ${TR_WEB_DIST}/${file} _hash)
  string(APPEND _sizes "\"${file}\": ${_size}, ")
  string(APPEND _hashes "${_hash}")
endforeach()
string(SHA256 _version "${_hashes}")
string(SUBSTRING ${_version} 0 16 _version)
string(REGEX REPLACE ", $" "" _sizes "${_sizes}")

file(READ ${TR_PAGE_DIR}/index.html _page)
string(FIND "${_page}" "@FILES@" _at)
if(_at LESS 0)
  message(FATAL_ERROR "${TR_PAGE_DIR}/index.html has no @FILES@ for the list of its files")
endif()
string(REPLACE "@FILES@" "{\"version\": \"${_version}\", \"files\": {${_sizes}}}" _page "${_page}")
file(WRITE ${TR_WEB_DIST}/index.html.part "${_page}")
file(RENAME ${TR_WEB_DIST}/index.html.part ${TR_WEB_DIST}/index.html)
file(REMOVE ${TR_WEB_DIST}/files.json)
