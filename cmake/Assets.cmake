# The game's assets tree, baked from the sources under art/.
#
#   art/<path>.<ext>.svg   ->  assets/<path>.<ext>, <path>@2x.<ext>, <path>@4x.<ext>
#   art/shared/<name>.svg  ->  every picture art/shared/bake.list names for it
#   art/audio/*            ->  assets/audio/ (copied as they are)
#   art/lib/               ->  props that pictures place with <use href="lib:NAME"/>
#   DejaVu Sans            ->  assets/fonts/DejaVuSans.ttf (the game's characters), its licence
#   art/icon/              ->  not part of assets/: the desktop icon (cmake/Install.cmake)
#
# Defines:
#   ROOMESCAPE_ASSETS_DIR      the folder that holds assets/ (pass it to --assets)
#   ROOMESCAPE_ART_DIR         the art sources
#   ROOMESCAPE_BAKED_PICTURES  every baked 1x picture, as "assets/..." paths
#   ROOMESCAPE_SOUNDS          every sound, as "assets/audio/..." paths
#   target `assets`            bakes and copies all of it (part of ALL)
# and writes the two lists, one path a line, to
# ${ROOMESCAPE_ASSETS_DIR}/assets-pictures.txt and assets-sounds.txt.

set(ROOMESCAPE_ART_DIR "${CMAKE_CURRENT_LIST_DIR}/../art")
get_filename_component(ROOMESCAPE_ART_DIR "${ROOMESCAPE_ART_DIR}" ABSOLUTE)
set(ROOMESCAPE_ASSETS_DIR "${CMAKE_BINARY_DIR}")
set(ROOMESCAPE_BAKED_PICTURES "")
set(ROOMESCAPE_SOUNDS "")

set(_re_art "${ROOMESCAPE_ART_DIR}")
set(_re_out "${ROOMESCAPE_ASSETS_DIR}/assets")
set(_re_outputs "")
set(_re_claimed "")

file(GLOB_RECURSE _re_lib CONFIGURE_DEPENDS "${_re_art}/lib/*.svg")

# Adds the command that bakes SOURCE into each picture of the list that
# follows ("rooms/room19/tvscreen.png" ...).
function(_roomescape_bake source)
  set(outs "")
  set(pictures "")
  foreach(picture IN LISTS ARGN)
    if(NOT picture MATCHES "\\.(png|jpg)$")
      message(FATAL_ERROR "${source}: a picture is .png or .jpg, not ${picture}")
    endif()
    if(picture IN_LIST _re_claimed)
      message(FATAL_ERROR "assets/${picture} is baked from two sources (the second is ${source})")
    endif()
    list(APPEND _re_claimed "${picture}")
    string(REGEX REPLACE "\\.(png|jpg)$" "" stem "${picture}")
    string(REGEX MATCH "\\.(png|jpg)$" ext "${picture}")
    list(APPEND outs "${_re_out}/${picture}" "${_re_out}/${stem}@2x${ext}" "${_re_out}/${stem}@4x${ext}")
    list(APPEND pictures "${_re_out}/${picture}")
    list(APPEND ROOMESCAPE_BAKED_PICTURES "assets/${picture}")
  endforeach()
  file(RELATIVE_PATH shown "${_re_art}/.." "${source}")
  add_custom_command(
    OUTPUT ${outs}
    COMMAND roomescape_bake --lib "${_re_art}/lib" "${source}" ${pictures}
    DEPENDS "${source}" ${_re_lib} roomescape_bake
    COMMENT "Baking ${shown}"
    VERBATIM)
  set(_re_outputs ${_re_outputs} ${outs} PARENT_SCOPE)
  set(_re_claimed ${_re_claimed} PARENT_SCOPE)
  set(ROOMESCAPE_BAKED_PICTURES ${ROOMESCAPE_BAKED_PICTURES} PARENT_SCOPE)
endfunction()

# Adds the command that copies SOURCE, as it is, to assets/NAME.
function(_roomescape_copy source name)
  add_custom_command(
    OUTPUT "${_re_out}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${_re_out}/${name}"
    DEPENDS "${source}"
    COMMENT "Copying assets/${name}"
    VERBATIM)
  set(_re_outputs ${_re_outputs} "${_re_out}/${name}" PARENT_SCOPE)
endfunction()

# Pictures whose source sits where the picture goes.
file(GLOB_RECURSE _re_sources CONFIGURE_DEPENDS RELATIVE "${_re_art}" "${_re_art}/*.svg")
list(SORT _re_sources)
foreach(_re_rel IN LISTS _re_sources)
  if(_re_rel MATCHES "^(lib|shared|icon)/")
    continue()
  endif()
  if(NOT _re_rel MATCHES "^(.+\\.(png|jpg))\\.svg$")
    message(FATAL_ERROR "art/${_re_rel}: name a picture source <name>.png.svg or <name>.jpg.svg")
  endif()
  _roomescape_bake("${_re_art}/${_re_rel}" "${CMAKE_MATCH_1}")
endforeach()

# Pictures baked from one shared source to several places: each line of
# bake.list is a source in art/shared, then the pictures it becomes.
set(_re_list "${_re_art}/shared/bake.list")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_re_list}")
file(GLOB _re_shared CONFIGURE_DEPENDS RELATIVE "${_re_art}/shared" "${_re_art}/shared/*.svg")
if(EXISTS "${_re_list}")
  file(STRINGS "${_re_list}" _re_lines)
  foreach(_re_line IN LISTS _re_lines)
    string(STRIP "${_re_line}" _re_line)
    if(_re_line STREQUAL "" OR _re_line MATCHES "^#")
      continue()
    endif()
    separate_arguments(_re_words UNIX_COMMAND "${_re_line}")
    list(POP_FRONT _re_words _re_src)
    if(NOT EXISTS "${_re_art}/shared/${_re_src}")
      message(FATAL_ERROR "art/shared/bake.list names ${_re_src}, which is not in art/shared")
    endif()
    if(NOT _re_words)
      message(FATAL_ERROR "art/shared/bake.list: ${_re_src} is given no picture to bake to")
    endif()
    set(_re_kind "")
    if(_re_src MATCHES "\\.(png|jpg)\\.svg$")
      set(_re_kind "${CMAKE_MATCH_1}")
    endif()
    foreach(_re_pic IN LISTS _re_words)
      if(NOT _re_kind OR NOT _re_pic MATCHES "\\.${_re_kind}$")
        message(FATAL_ERROR "art/shared/bake.list: ${_re_src} cannot bake to ${_re_pic} (same kind of file, please: name it <name>.png.svg or <name>.jpg.svg)")
      endif()
    endforeach()
    list(REMOVE_ITEM _re_shared "${_re_src}")
    _roomescape_bake("${_re_art}/shared/${_re_src}" ${_re_words})
  endforeach()
endif()
if(_re_shared)
  message(FATAL_ERROR "art/shared holds sources that art/shared/bake.list never names: ${_re_shared}")
endif()

# Sounds are kept ready-made (tools/synth/make-sounds.sh made them).
file(GLOB _re_sounds CONFIGURE_DEPENDS RELATIVE "${_re_art}/audio"
  "${_re_art}/audio/*.ogg" "${_re_art}/audio/*.aac")
list(SORT _re_sounds)
foreach(_re_sound IN LISTS _re_sounds)
  _roomescape_copy("${_re_art}/audio/${_re_sound}" "audio/${_re_sound}")
  list(APPEND ROOMESCAPE_SOUNDS "assets/audio/${_re_sound}")
endforeach()

# The game's one font, taken from Debian's fonts-dejavu-core rather than whatever the machine's
# font lookup finds: texts measure the same everywhere (their touch areas with them), and the
# web build needs the file anyway. Its licence goes with it.
find_file(ROOMESCAPE_FONT_FILE DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED
  DOC "DejaVu Sans, the font the game ships")
find_file(ROOMESCAPE_FONT_LICENSE copyright
  PATHS /usr/share/doc/fonts-dejavu-core NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED
  DOC "The licence of the font the game ships")
find_program(ROOMESCAPE_PYFTSUBSET pyftsubset REQUIRED DOC "fonttools' subsetter (Debian's fonttools)")

# The game draws only the characters of its own texts, so it ships the font cut down to them
# (0.76 MB to about 40 KB, which the browser downloads before the first frame): printable ASCII,
# Latin-1, a few typographic marks and U+FFFD, which stands in for a broken UTF-8 sequence. A
# text with a character beyond these draws the font's empty box: add the character here.
#
# What is kept is what draws and measures the game's texts: every outline, its hinting (the
# shapes at each pixel size) and the metrics. What goes cannot change a text: the layout tables
# (GSUB, GPOS, GDEF, MATH) and the old-style kerning table. The desktop's text library shapes
# with GPOS under the font's default script, whose kerning covers only a few tone letters, so it
# has never kerned the game's texts; the browser's, built without a shaper, kerned them from the
# old table, so a text measured a little narrower there. Without both tables the two measure and
# draw every text alike, and the desktop exactly as before (tests/assets/font_subset_test).
set(ROOMESCAPE_FONT_CHARACTERS
  "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-2019,U+201C-201D,U+2022,U+2026,U+20AC,U+FFFD")
add_custom_command(
  OUTPUT "${_re_out}/fonts/DejaVuSans.ttf"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${_re_out}/fonts"
  COMMAND "${ROOMESCAPE_PYFTSUBSET}" "${ROOMESCAPE_FONT_FILE}"
    "--output-file=${_re_out}/fonts/DejaVuSans.ttf" "--unicodes=${ROOMESCAPE_FONT_CHARACTERS}"
    --notdef-outline "--drop-tables+=GSUB,GPOS,GDEF,MATH,FFTM,kern" "--name-IDs=*" "--name-languages=*"
  DEPENDS "${ROOMESCAPE_FONT_FILE}" "${CMAKE_CURRENT_LIST_FILE}"
  COMMENT "Cutting DejaVu Sans down to the game's characters"
  VERBATIM)
list(APPEND _re_outputs "${_re_out}/fonts/DejaVuSans.ttf")
_roomescape_copy("${ROOMESCAPE_FONT_LICENSE}" "fonts/DejaVuSans-LICENSE.txt")

add_custom_target(assets ALL DEPENDS ${_re_outputs})

list(JOIN ROOMESCAPE_BAKED_PICTURES "\n" _re_text)
file(GENERATE OUTPUT "${ROOMESCAPE_ASSETS_DIR}/assets-pictures.txt" CONTENT "${_re_text}\n")
list(JOIN ROOMESCAPE_SOUNDS "\n" _re_text)
file(GENERATE OUTPUT "${ROOMESCAPE_ASSETS_DIR}/assets-sounds.txt" CONTENT "${_re_text}\n")

unset(_re_art)
unset(_re_out)
unset(_re_outputs)
unset(_re_claimed)
unset(_re_lib)
unset(_re_sources)
unset(_re_rel)
unset(_re_list)
unset(_re_lines)
unset(_re_line)
unset(_re_words)
unset(_re_src)
unset(_re_kind)
unset(_re_pic)
unset(_re_shared)
unset(_re_sounds)
unset(_re_sound)
unset(_re_text)
