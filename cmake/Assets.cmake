# The installed asset tree ${MENAGERIE_ASSET_DIR} mirrors assets/ file for
# file, except that every X.svg arrives as X.png and X@2x.png (drawn by
# tools/render-art at 1x and 2x), every layout (*.csb) is checked by
# check-layouts before it is copied, and the message catalogues from po/
# arrive under locale/ (cmake/Messages.cmake).
# A broken layout or picture fails the build with the file and the reason.
set(MENAGERIE_ASSET_SRC ${CMAKE_SOURCE_DIR}/assets)
set(MENAGERIE_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(_stamps ${CMAKE_BINARY_DIR}/asset-stamps)

file(GLOB_RECURSE _asset_files CONFIGURE_DEPENDS RELATIVE ${MENAGERIE_ASSET_SRC} ${MENAGERIE_ASSET_SRC}/*)
list(SORT _asset_files)

set(_svgs)
set(_layouts)
set(_expected)
set(_outputs)
foreach(rel IN LISTS _asset_files)
  set(src ${MENAGERIE_ASSET_SRC}/${rel})
  if(rel MATCHES "\\.svg$")
    list(APPEND _svgs ${src})
    string(REGEX REPLACE "\\.svg$" ".png" out ${rel})
    string(REGEX REPLACE "\\.svg$" "@2x.png" out2 ${rel})
    list(APPEND _expected ${out} ${out2})
  elseif(rel MATCHES "\\.csb$")
    list(APPEND _layouts ${src})
    list(APPEND _expected ${rel})
  else()
    set(dst ${MENAGERIE_ASSET_DIR}/${rel})
    add_custom_command(OUTPUT ${dst}
      COMMAND ${CMAKE_COMMAND} -E copy ${src} ${dst}
      DEPENDS ${src}
      COMMENT "Copying asset ${rel}" VERBATIM)
    list(APPEND _outputs ${dst})
    list(APPEND _expected ${rel})
  endif()
endforeach()

include(${CMAKE_SOURCE_DIR}/cmake/Messages.cmake)

# The list of source files, rewritten only when a file comes or goes, so that
# removing a picture re-checks the layouts that name it.
list(JOIN _asset_files "\n" _manifest)
file(CONFIGURE OUTPUT ${_stamps}/sources.txt CONTENT "${_manifest}\n" @ONLY)
list(JOIN _expected "\n" _manifest)
file(CONFIGURE OUTPUT ${_stamps}/installed.txt CONTENT "${_manifest}\n" @ONLY)

if(_svgs)
  # render-art draws only what is out of date and checks every size.
  add_custom_command(OUTPUT ${_stamps}/pictures.stamp
    COMMAND ${CMAKE_SOURCE_DIR}/tools/render-art ${MENAGERIE_ASSET_SRC} ${MENAGERIE_ASSET_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamps}/pictures.stamp
    DEPENDS ${_svgs} ${CMAKE_SOURCE_DIR}/tools/render-art ${_stamps}/sources.txt
    COMMENT "Drawing pictures" VERBATIM)
  list(APPEND _outputs ${_stamps}/pictures.stamp)
endif()

if(_layouts)
  add_custom_command(OUTPUT ${_stamps}/layouts.stamp
    COMMAND check-layouts ${MENAGERIE_ASSET_SRC} --install ${MENAGERIE_ASSET_DIR} --provided fonts/menagerie.ttf
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamps}/layouts.stamp
    DEPENDS ${_layouts} check-layouts ${_stamps}/sources.txt
    COMMENT "Checking layouts" VERBATIM)
  list(APPEND _outputs ${_stamps}/layouts.stamp)
endif()

# Runs on every build: drops installed files whose source is gone.
add_custom_target(assets ALL
  COMMAND ${CMAKE_COMMAND} -DROOT=${MENAGERIE_ASSET_DIR} -DLIST=${_stamps}/installed.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/PruneAssets.cmake
  DEPENDS ${_outputs}
  VERBATIM)
