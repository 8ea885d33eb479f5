# Message catalogues: the template is extracted from the code's tr("...")
# and the layouts' labels on every change, every language in po/LINGUAS must
# translate every message (a missing, empty or fuzzy one fails the build),
# and each po/<lang>.po is built to locale/<lang>/LC_MESSAGES/menagerie.mo
# in the installed asset tree, where the game binds its text domain.
find_program(MSGFMT msgfmt REQUIRED)
find_program(XGETTEXT xgettext REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(_po_dir ${CMAKE_SOURCE_DIR}/po)
set(_extract ${CMAKE_SOURCE_DIR}/tools/extract-messages)
file(STRINGS ${_po_dir}/LINGUAS _linguas REGEX "^[^#]")
string(REPLACE " " ";" _linguas "${_linguas}")
file(GLOB_RECURSE _message_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h
  ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
  ${CMAKE_SOURCE_DIR}/host/*.cpp ${CMAKE_SOURCE_DIR}/host/*.h
  ${CMAKE_SOURCE_DIR}/assets/*.csb)

set(_pot ${_stamps}/menagerie.pot)
add_custom_command(OUTPUT ${_pot}
  COMMAND ${Python3_EXECUTABLE} ${_extract} --root ${CMAKE_SOURCE_DIR} --pot ${_pot}
  DEPENDS ${_message_sources} ${_extract}
  COMMENT "Extracting messages" VERBATIM)

set(_po_files)
foreach(lang IN LISTS _linguas)
  list(APPEND _po_files ${_po_dir}/${lang}.po)
endforeach()
add_custom_command(OUTPUT ${_stamps}/messages.stamp
  COMMAND ${Python3_EXECUTABLE} ${_extract} --root ${CMAKE_SOURCE_DIR} --check ${_pot}
  COMMAND ${CMAKE_COMMAND} -E touch ${_stamps}/messages.stamp
  DEPENDS ${_pot} ${_po_files} ${_extract} ${_po_dir}/LINGUAS
  COMMENT "Checking the translations" VERBATIM)
list(APPEND _outputs ${_stamps}/messages.stamp)

foreach(lang IN LISTS _linguas)
  set(_mo_rel locale/${lang}/LC_MESSAGES/menagerie.mo)
  set(_mo ${MENAGERIE_ASSET_DIR}/${_mo_rel})
  add_custom_command(OUTPUT ${_mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MENAGERIE_ASSET_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${MSGFMT} --check-format --check-domain -o ${_mo} ${_po_dir}/${lang}.po
    DEPENDS ${_po_dir}/${lang}.po
    COMMENT "Building the ${lang} catalogue" VERBATIM)
  list(APPEND _outputs ${_mo})
  list(APPEND _expected ${_mo_rel})
endforeach()
