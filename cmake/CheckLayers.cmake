# Fails the build when a lower layer includes a higher one: the engine never
# includes the game, and the game's views and tools never include app/.
# Run as: cmake -DROOT=<source dir> -DSTAMP=<file> -P CheckLayers.cmake
set(_rules
  "engine|^(game|app|views|tools|paint|fx|state|platform|halls|minigames|host)/"
  "game/views|^app/"
  "game/tools|^app/")
set(_bad "")
foreach(_rule ${_rules})
  string(REPLACE "|" ";" _parts "${_rule}")
  list(GET _parts 0 _dir)
  list(SUBLIST _parts 1 -1 _rest)
  list(JOIN _rest "|" _pattern)
  file(GLOB_RECURSE _files "${ROOT}/${_dir}/*.h" "${ROOT}/${_dir}/*.cpp")
  foreach(_f ${_files})
    file(STRINGS "${_f}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(_line ${_includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" _target "${_line}")
      if(_target MATCHES "${_pattern}")
        file(RELATIVE_PATH _rel "${ROOT}" "${_f}")
        string(APPEND _bad "  ${_rel} includes \"${_target}\"\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_bad)
  message(FATAL_ERROR "A lower layer includes a higher one:\n${_bad}")
endif()
file(WRITE "${STAMP}" "layers ok\n")
