# Installing like a desktop game: `cmake --install build [--prefix P]` puts the two programs,
# their manual pages and, with the window, the desktop entry, AppStream metadata and icons under
# the prefix; `cpack -G DEB` (run in the build directory) makes a Debian package of the same.
include(GNUInstallDirs)

# One reverse-DNS name, for the desktop entry, the metadata and the icons.
set(ZERATHON_APP_ID io.github.zerathon.Zerathon)
set(ZERATHON_SUMMARY "Fight giant spiders on an alien planet")
set(ZERATHON_RELEASE_DATE 2026-12-24)
# No licence has been chosen yet: every right is reserved.
set(ZERATHON_LICENSE LicenseRef-proprietary)
# The project's home; software centres fetch the metadata's screenshots (the pictures in docs/
# of the release's tag) from there, as AppStream wants web addresses for them.
set(ZERATHON_HOMEPAGE "https://github.com/zerathon/zerathon" CACHE STRING "The project's web page")
set(ZERATHON_SCREENSHOT_BASE "${ZERATHON_HOMEPAGE}/raw/v${PROJECT_VERSION}/docs")

install(TARGETS zerathon zerathon-save RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages, written from each program's --help at build time.
set(manual_pages "")
foreach(program IN ITEMS zerathon zerathon-save)
  if(program STREQUAL "zerathon")
    set(summary "${ZERATHON_SUMMARY}")
    set(see_also "zerathon-save(6)")
  else()
    set(summary "show and make Zerathon profiles as JSON")
    set(see_also "zerathon(6)")
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${program}.6)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program} -DSECTION=6
            "-DSUMMARY=${summary}" -DDATE=${ZERATHON_RELEASE_DATE} -DVERSION=${PROJECT_VERSION}
            "-DSEE_ALSO=${see_also}" -DOUTPUT=${page} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${program} ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Manual page of ${program}"
    VERBATIM)
  list(APPEND manual_pages ${page})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The desktop entry, metadata and icons belong to the windowed game.
if(TARGET zerathon_frontend)
  set(icon_files "")
  foreach(size IN ITEMS 16 32 48 64 128 256 512)
    set(icon ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${ZERATHON_APP_ID}.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps
      COMMAND zerathon-icon ${size} ${icon}
      DEPENDS zerathon-icon
      COMMENT "Icon of ${size} pixels"
      VERBATIM)
    list(APPEND icon_files ${icon})
  endforeach()
  add_custom_target(icons ALL DEPENDS ${icon_files})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

  # The entry starts the program by its full path, written when the prefix is known, so that
  # it also works from a prefix outside PATH (~/.local for one player).
  set(desktop_entry ${CMAKE_BINARY_DIR}/packaging/${ZERATHON_APP_ID}.desktop)
  install(CODE "
    set(ZERATHON_APP_ID ${ZERATHON_APP_ID})
    set(ZERATHON_SUMMARY \"${ZERATHON_SUMMARY}\")
    set(ZERATHON_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    configure_file(${CMAKE_SOURCE_DIR}/packaging/zerathon.desktop.in ${desktop_entry} @ONLY)")
  configure_file(${CMAKE_SOURCE_DIR}/packaging/zerathon.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/packaging/${ZERATHON_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${ZERATHON_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# The Debian package. dpkg-shlibdeps finds the libraries the programs link; what they open at
# run time is declared by hand: OpenGL (through libepoxy) and the DejaVu font of the texts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zerathon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${ZERATHON_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION
    "A top-down twin-stick shooter: your survivor stands on an alien planet and fights giant
spiders, monsters, mutants and spider nests, in an endless survival mode and a campaign of
missions. Includes zerathon-save, which shows and makes the game's profiles as JSON.")
set(CPACK_PACKAGE_CONTACT "The Zerathon developers <zerathon@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
