# What `cmake --install` puts in place, and the Debian package cpack makes of
# it. The installed program finds its assets at <prefix>/share/menagerie/assets
# (the program's own folder/../share/menagerie/assets).
include(GNUInstallDirs)

set(MENAGERIE_APP_ID "io.github.menagerie_game.Menagerie" CACHE STRING "The desktop and AppStream id")
set(MENAGERIE_HOMEPAGE "https://menagerie-game.github.io/" CACHE STRING "The project's home page")
set(MENAGERIE_SCREENSHOTS_URL "https://menagerie-game.github.io/screenshots" CACHE STRING
    "Where the metainfo's screenshots (packaging/screenshots) are published")
set(MENAGERIE_MAINTAINER "The Menagerie authors <menagerie-game@users.noreply.github.com>" CACHE STRING
    "The Debian package's maintainer")
set(MENAGERIE_RELEASE_DATE "2026-12-24")
set(MENAGERIE_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/host/menagerie.svg)
set(MENAGERIE_ICON_SIZES 16 24 32 48 64 128 256 512)

set(_pkg ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/menagerie.desktop.in ${_pkg}/${MENAGERIE_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/menagerie.metainfo.xml.in ${_pkg}/${MENAGERIE_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/menagerie.6.in ${_pkg}/menagerie.6 @ONLY)

# The man page gzipped without a time stamp, as Debian wants it.
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${_pkg}/menagerie.6.gz
  COMMAND ${GZIP} -9nc ${_pkg}/menagerie.6 > ${_pkg}/menagerie.6.gz
  DEPENDS ${_pkg}/menagerie.6
  COMMENT "Packing the man page" VERBATIM)
set(_packaging_outputs ${_pkg}/menagerie.6.gz)

# The icon in every hicolor size, drawn from the one game icon.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
if(EXISTS ${MENAGERIE_ICON_SVG})
  set(MENAGERIE_HAVE_ICON ON)
  foreach(size IN LISTS MENAGERIE_ICON_SIZES)
    set(_png ${_pkg}/icons/hicolor/${size}x${size}/apps/${MENAGERIE_APP_ID}.png)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_pkg}/icons/hicolor/${size}x${size}/apps
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${MENAGERIE_ICON_SVG} -o ${_png}
      DEPENDS ${MENAGERIE_ICON_SVG}
      COMMENT "Drawing the ${size}px icon" VERBATIM)
    list(APPEND _packaging_outputs ${_png})
  endforeach()
else()
  set(MENAGERIE_HAVE_ICON OFF)
  message(WARNING "The game icon ${MENAGERIE_ICON_SVG} is missing: no icons are installed")
endif()
file(WRITE ${_pkg}/have-icon ${MENAGERIE_HAVE_ICON})
add_custom_target(packaging ALL DEPENDS ${_packaging_outputs})

install(TARGETS menagerie RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${MENAGERIE_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/menagerie/assets)
install(FILES ${_pkg}/${MENAGERIE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/${MENAGERIE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(MENAGERIE_HAVE_ICON)
  install(DIRECTORY ${_pkg}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${MENAGERIE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${MENAGERIE_APP_ID}.svg)
endif()
install(FILES ${_pkg}/menagerie.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/menagerie RENAME copyright)

# The Debian package.
set(CPACK_PACKAGE_NAME menagerie)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${MENAGERIE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "zoo-keeping game for children of 3 to 8")
set(CPACK_PACKAGE_DESCRIPTION "A child picks an animal of a friendly zoo and looks after it through small
guided tasks: washing, brushing, feeding, first aid and dressing up. Nothing
asks a child to read, nothing is collected, no advertising is shown, and a
grown-ups' gate stands before every way out of the game. Parents can set
full screen, the sound, no links and no quitting.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MENAGERIE_HOMEPAGE})
# Libraries from what the program links; SDL opens the GL and sound drivers
# itself, so those are named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils, xdg-user-dirs")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
