# The game's font: Comfortaa Bold from the fonts-comfortaa package, copied
# into the build's asset tree as fonts/menagerie.ttf.
if(MENAGERIE_FONT_SOURCE AND NOT EXISTS "${MENAGERIE_FONT_SOURCE}")
  # Found once, removed since: look again.
  unset(MENAGERIE_FONT_SOURCE CACHE)
endif()
find_file(MENAGERIE_FONT_SOURCE Comfortaa-Bold.ttf
  PATHS /usr/share/fonts/truetype/comfortaa /usr/share/fonts/comfortaa /usr/share/fonts/truetype
  NO_DEFAULT_PATH)
if(NOT MENAGERIE_FONT_SOURCE)
  find_program(FC_MATCH fc-match)
  if(FC_MATCH)
    execute_process(COMMAND ${FC_MATCH} -f "%{file}" "Comfortaa:bold"
      OUTPUT_VARIABLE _menagerie_font ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(_menagerie_font MATCHES "Comfortaa-Bold\\.ttf$" AND EXISTS "${_menagerie_font}")
      set(MENAGERIE_FONT_SOURCE "${_menagerie_font}" CACHE FILEPATH "Comfortaa Bold" FORCE)
    endif()
  endif()
endif()
if(NOT MENAGERIE_FONT_SOURCE)
  message(FATAL_ERROR "Comfortaa Bold (Comfortaa-Bold.ttf) was not found. "
    "Install it with: apt-get install fonts-comfortaa")
endif()
message(STATUS "Game font: ${MENAGERIE_FONT_SOURCE}")

set(MENAGERIE_FONT "${CMAKE_BINARY_DIR}/assets/fonts/menagerie.ttf")
add_custom_command(OUTPUT ${MENAGERIE_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MENAGERIE_FONT_SOURCE} ${MENAGERIE_FONT}
  DEPENDS ${MENAGERIE_FONT_SOURCE}
  COMMENT "Copying the game font")

# The font's own licence goes beside it: the OFL text Debian ships with the
# font, else its copyright file, which holds the same licence.
get_filename_component(_font_dir "${MENAGERIE_FONT_SOURCE}" DIRECTORY)
find_file(MENAGERIE_FONT_LICENCE NAMES OFL.txt.gz OFL.txt copyright
  PATHS /usr/share/doc/fonts-comfortaa "${_font_dir}" NO_DEFAULT_PATH)
if(NOT MENAGERIE_FONT_LICENCE)
  message(FATAL_ERROR "The licence of Comfortaa (OFL.txt) was not found; reinstall fonts-comfortaa")
endif()
set(MENAGERIE_FONT_LICENCE_COPY "${CMAKE_BINARY_DIR}/assets/fonts/OFL.txt")
if(MENAGERIE_FONT_LICENCE MATCHES "\\.gz$")
  find_program(GZIP gzip REQUIRED)
  set(_unpack ${GZIP} -dc ${MENAGERIE_FONT_LICENCE})
else()
  set(_unpack ${CMAKE_COMMAND} -E cat ${MENAGERIE_FONT_LICENCE})
endif()
add_custom_command(OUTPUT ${MENAGERIE_FONT_LICENCE_COPY}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets/fonts
  COMMAND ${_unpack} > ${MENAGERIE_FONT_LICENCE_COPY}
  DEPENDS ${MENAGERIE_FONT_LICENCE}
  COMMENT "Copying the font's licence")
add_custom_target(fonts ALL DEPENDS ${MENAGERIE_FONT} ${MENAGERIE_FONT_LICENCE_COPY})
