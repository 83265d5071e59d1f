# Writes the service worker for the files of a build: their list, and a build id made from
# their contents, so that any change to them makes a worker (and a cache) of its own.
# cmake -DDIR=<build dir> -DFILES=<names in DIR> -DTEMPLATE=<worker.js.in> -DOUT=<worker.js> -P
set(hashes "")
set(quoted "")
foreach(file IN LISTS FILES)
    file(SHA256 ${DIR}/${file} hash)
    string(APPEND hashes "${file} ${hash}\n")
    string(APPEND quoted "'${file}', ")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 QUARNEL_BUILD_ID)
string(REGEX REPLACE ", $" "" QUARNEL_CACHED_FILES "${quoted}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
