# The browser build (emcmake cmake): the game compiled to WebAssembly and the static site
# around it. Nothing is downloaded here: the libraries are the ones scripts/web-libs built from
# Debian's source packages, and the pictures and sounds come baked from a desktop build.
#
#   ROOMESCAPE_WEB_LIBS    the prefix of the web libraries (build-web/libs/prefix)
#   ROOMESCAPE_HOST_BUILD  a desktop build whose assets are built (build): its assets/ and its
#                          picture baker are used
#   ROOMESCAPE_SITE_DIR    where the site is put together (build-web/site)
#
# `./web build` runs all of it.

set(ROOMESCAPE_WEB_LIBS "${PROJECT_SOURCE_DIR}/build-web/libs/prefix" CACHE PATH "The web libraries")
set(ROOMESCAPE_HOST_BUILD "${PROJECT_SOURCE_DIR}/build" CACHE PATH "A desktop build with its assets built")
set(ROOMESCAPE_SITE_DIR "${PROJECT_SOURCE_DIR}/build-web/site" CACHE PATH "Where the site is put together")
set(ROOMESCAPE_TESTS OFF CACHE BOOL "" FORCE)
set(ROOMESCAPE_BENCH OFF CACHE BOOL "" FORCE)

foreach(lib SDL2_ttf freetype SDL2_image SDL2_mixer SDL2 faad)
  if(NOT EXISTS "${ROOMESCAPE_WEB_LIBS}/lib/lib${lib}.a")
    message(FATAL_ERROR "${ROOMESCAPE_WEB_LIBS}/lib/lib${lib}.a is missing: scripts/web-libs builds it")
  endif()
endforeach()
if(NOT EXISTS "${ROOMESCAPE_HOST_BUILD}/assets")
  message(FATAL_ERROR "${ROOMESCAPE_HOST_BUILD}/assets is missing: build the desktop's assets first "
                      "(cmake --build build --target assets)")
endif()

# The game catches the exceptions of the JSON library (a damaged settings file).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The code is most of what a phone downloads before the first frame, so the release build is
# optimised for size: -Os makes game.wasm 12% smaller than -O3 (84 KB less of its gzip copy,
# about 0.1 s of a cold load on a phone network) for room entry and the busiest frame within a
# millisecond of -O3's, far inside their goals (bench/web-figures); -Oz saves 15 KB more but
# enters rooms slower again. Given after the configuration's -O3, so it wins, at compile and at
# link (where it sets how hard the linker's optimiser shrinks the code).
add_compile_options($<$<CONFIG:Release>:-Os>)
add_link_options($<$<CONFIG:Release>:-Os>)

add_library(roomescape_sdl_libs INTERFACE)
target_include_directories(roomescape_sdl_libs SYSTEM INTERFACE
  "${ROOMESCAPE_WEB_LIBS}/include/SDL2" "${ROOMESCAPE_WEB_LIBS}/include")
target_link_libraries(roomescape_sdl_libs INTERFACE
  "${ROOMESCAPE_WEB_LIBS}/lib/libSDL2_ttf.a" "${ROOMESCAPE_WEB_LIBS}/lib/libfreetype.a"
  "${ROOMESCAPE_WEB_LIBS}/lib/libSDL2_image.a" "${ROOMESCAPE_WEB_LIBS}/lib/libSDL2_mixer.a"
  "${ROOMESCAPE_WEB_LIBS}/lib/libSDL2.a")
add_library(roomescape_aac_libs INTERFACE)
target_link_libraries(roomescape_aac_libs INTERFACE "${ROOMESCAPE_WEB_LIBS}/lib/libfaad.a")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${ROOMESCAPE_WEB_LIBS}/include")

# The program becomes game.js and game.wasm in the site, loaded by the site's own page.
function(roomescape_web_site target)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME game SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${ROOMESCAPE_SITE_DIR}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    # Decoded pictures live in the heap; a phone's browser refuses one far above a few
    # hundred MB, and the canvas keeps its picture budget.
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sMAXIMUM_MEMORY=536870912
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    # (SHELL: keeps each --js-library beside its file; CMake would merge the repeated flags.)
    "SHELL:--js-library \"${PROJECT_SOURCE_DIR}/engine/backends/web/page_library.js\""
    "SHELL:--js-library \"${PROJECT_SOURCE_DIR}/engine/backends/web/picture_library.js\"")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${PROJECT_SOURCE_DIR}/engine/backends/web/page_library.js"
    "${PROJECT_SOURCE_DIR}/engine/backends/web/picture_library.js")

  find_program(ROOMESCAPE_PYTHON NAMES python3 REQUIRED)
  file(GLOB site_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/site/*")
  add_custom_target(site ALL
    COMMAND "${ROOMESCAPE_PYTHON}" "${PROJECT_SOURCE_DIR}/tools/site/build_site.py"
      --source "${PROJECT_SOURCE_DIR}/site" --assets "${ROOMESCAPE_HOST_BUILD}"
      --baker "${ROOMESCAPE_HOST_BUILD}/tools/bake" --art "${PROJECT_SOURCE_DIR}/art"
      --site "${ROOMESCAPE_SITE_DIR}" --scratch "${CMAKE_CURRENT_BINARY_DIR}/icons"
    DEPENDS ${target} ${site_sources} "${PROJECT_SOURCE_DIR}/tools/site/build_site.py"
      "${PROJECT_SOURCE_DIR}/art/icon/roomescape.svg"
    COMMENT "Putting the site together in ${ROOMESCAPE_SITE_DIR}"
    VERBATIM)
endfunction()
