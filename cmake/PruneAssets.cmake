# Removes files under ROOT that LIST (one path a line, relative to ROOT) does
# not name, so the installed tree never keeps a picture its source lost.
file(STRINGS ${LIST} _keep)
foreach(rel IN LISTS _keep)
  set("_keep_${rel}" 1)
endforeach()
file(GLOB_RECURSE _have RELATIVE ${ROOT} ${ROOT}/*)
foreach(rel IN LISTS _have)
  # The font is copied from the system, not from assets/.
  if(rel MATCHES "^fonts/")
    continue()
  endif()
  if(NOT DEFINED "_keep_${rel}")
    message(STATUS "Removing stale asset ${rel}")
    file(REMOVE ${ROOT}/${rel})
  endif()
endforeach()
