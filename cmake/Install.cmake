# What `cmake --install` puts where, in the places a Linux desktop looks under the prefix:
#
#   bin/roomescape                                 the program; it finds its assets from its own
#                                                  place as ../share/roomescape/ (--assets wins)
#   share/roomescape/assets/                       the pictures and sounds
#   share/applications/<id>.desktop                the menu entry, in the Game category
#   share/icons/hicolor/<N>x<N>/apps/roomescape.png  the icon, baked from art/icon/roomescape.svg
#   share/icons/hicolor/scalable/apps/roomescape.svg
#   share/metainfo/<id>.metainfo.xml               AppStream metadata for software centres
#   share/man/man6/roomescape.6.gz                 the manual page
#
# <id> is ROOMESCAPE_APP_ID. Only what a player needs is installed: no tests, tools or
# benchmarks. The target `screenshots` (not built by default) makes the pictures the metadata
# points to, from the game itself, into build/screenshots/.
#
# Needs the `roomescape` target, cmake/Assets.cmake and the shell's build settings.

set(ROOMESCAPE_APP_ID "invalid.ourstudio.roomescape")
set(ROOMESCAPE_DEVELOPER "Room Escape team" CACHE STRING "Who makes the game, as software centres show it")
set(ROOMESCAPE_LICENSE "LicenseRef-proprietary" CACHE STRING "The game's licence, as an SPDX expression")
set(ROOMESCAPE_HOMEPAGE "https://ourstudio.invalid/roomescape" CACHE STRING "The game's home page")
set(ROOMESCAPE_SCREENSHOTS_LINK "https://ourstudio.invalid/roomescape/screenshots"
    CACHE STRING "Where the screenshots of the metadata are published")
set(ROOMESCAPE_ICON_SIZES 48 64 128 256 512)

set(_re_dist "${CMAKE_CURRENT_LIST_DIR}/../dist")
get_filename_component(_re_dist "${_re_dist}" ABSOLUTE)
set(_re_staged "${CMAKE_BINARY_DIR}/dist")

# The icon: one drawing, baked at each size by our own baker, and its composed SVG.
set(_re_icon "${ROOMESCAPE_ART_DIR}/icon/roomescape.svg")
file(GLOB_RECURSE _re_lib CONFIGURE_DEPENDS "${ROOMESCAPE_ART_DIR}/lib/*.svg")
set(_re_icons "")
foreach(_re_size IN LISTS ROOMESCAPE_ICON_SIZES)
  set(_re_out "${_re_staged}/icons/hicolor/${_re_size}x${_re_size}/apps/roomescape.png")
  add_custom_command(
    OUTPUT "${_re_out}"
    COMMAND roomescape_bake --lib "${ROOMESCAPE_ART_DIR}/lib" --size ${_re_size} "${_re_icon}" "${_re_out}"
    DEPENDS "${_re_icon}" ${_re_lib} roomescape_bake
    COMMENT "Baking the icon at ${_re_size} pixels"
    VERBATIM)
  list(APPEND _re_icons "${_re_out}")
endforeach()
set(_re_out "${_re_staged}/icons/hicolor/scalable/apps/roomescape.svg")
add_custom_command(
  OUTPUT "${_re_out}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${_re_staged}/icons/hicolor/scalable/apps"
  COMMAND roomescape_bake --lib "${ROOMESCAPE_ART_DIR}/lib" --print "${_re_icon}" > "${_re_out}"
  DEPENDS "${_re_icon}" ${_re_lib} roomescape_bake
  COMMENT "Composing the scalable icon"
  VERBATIM)
list(APPEND _re_icons "${_re_out}")

# The manual page, with the version in its title, compressed as Debian keeps manual pages.
configure_file("${_re_dist}/roomescape.6.in" "${_re_staged}/roomescape.6" @ONLY)
find_program(ROOMESCAPE_GZIP gzip)
if(ROOMESCAPE_GZIP)
  set(_re_man "${_re_staged}/roomescape.6.gz")
  add_custom_command(
    OUTPUT "${_re_man}"
    COMMAND "${ROOMESCAPE_GZIP}" -9 -n -c "${_re_staged}/roomescape.6" > "${_re_man}"
    DEPENDS "${_re_staged}/roomescape.6"
    COMMENT "Compressing the manual page"
    VERBATIM)
else()
  set(_re_man "${_re_staged}/roomescape.6")
endif()

add_custom_target(desktop_files ALL DEPENDS ${_re_icons} "${_re_man}")

configure_file("${_re_dist}/roomescape.metainfo.xml.in"
               "${_re_staged}/${ROOMESCAPE_APP_ID}.metainfo.xml" @ONLY)

install(TARGETS roomescape RUNTIME DESTINATION bin)
install(DIRECTORY "${ROOMESCAPE_ASSETS_DIR}/assets" DESTINATION share/roomescape)
install(FILES "${_re_dist}/roomescape.desktop" DESTINATION share/applications
        RENAME "${ROOMESCAPE_APP_ID}.desktop")
install(DIRECTORY "${_re_staged}/icons" DESTINATION share)
install(FILES "${_re_staged}/${ROOMESCAPE_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
install(FILES "${_re_man}" DESTINATION share/man/man6)

# The screenshots: the game itself, headless, on a first run.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/screenshots")
add_custom_target(screenshots
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${CMAKE_BINARY_DIR}/screenshots/data"
  COMMAND roomescape --headless --script "${_re_dist}/screenshots.script"
          --data-dir "${CMAKE_BINARY_DIR}/screenshots/data" --assets "${ROOMESCAPE_ASSETS_DIR}"
          --screen 640x960 > "${CMAKE_BINARY_DIR}/screenshots/log.jsonl"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${CMAKE_BINARY_DIR}/screenshots/data"
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/screenshots"
  DEPENDS roomescape assets
  COMMENT "Taking the screenshots into ${CMAKE_BINARY_DIR}/screenshots"
  VERBATIM)

unset(_re_dist)
unset(_re_staged)
unset(_re_icon)
unset(_re_lib)
unset(_re_icons)
unset(_re_size)
unset(_re_out)
unset(_re_man)
