# The game's page: orvo.html, orvo.js, orvo.wasm and orvo.data in the build folder.
#
# ORVO_WEB_STAGE holds what goes into orvo.data, laid out as the game finds it beside itself
# (scripts/web-build fills it from a native build's resources and packages):
#   resources/   pictures, sounds and videos, without the music (served beside the page, fetched
#                when a scene first plays it; listed in resources/beside-page.txt)
#   packages/    release.json and the packages: the landing fetches them from beside the page,
#                a scene opened directly (?scene=battle) reads these copies
#   content/scenes/landing.json, duel.json   the scenes that ship with the game
#   fonts/       the two DejaVu faces cut down to the game's glyphs, at the paths the font cache
#                opens (the full faces lie beside the page, fetched when a text needs one of theirs)
set(ORVO_WEB_STAGE "${CMAKE_BINARY_DIR}/stage" CACHE PATH "The files packed into orvo.data")
set(ORVO_WEB_PAGE "${CMAKE_SOURCE_DIR}/web")

set_target_properties(orvo PROPERTIES SUFFIX ".html")
set(ORVO_WEB_EXPORTS _main)
# The page's queries for the browser check (reading the active scene, finding an object on screen).
if(EXISTS "${CMAKE_SOURCE_DIR}/src/engine/ui/web/PageQueries.cpp")
  list(APPEND ORVO_WEB_EXPORTS _orvo_active_scene _orvo_locate)
endif()
list(JOIN ORVO_WEB_EXPORTS "," ORVO_WEB_EXPORT_LIST)

# SDL's audio opens through these; without them opening the device fails. Given in a file: the
# dollar signs do not survive the build tool's and the shell's quoting.
set(ORVO_WEB_LIBRARY_FUNCS "${CMAKE_BINARY_DIR}/library-funcs.json")
file(WRITE "${ORVO_WEB_LIBRARY_FUNCS}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

target_link_options(orvo PRIVATE
  "SHELL:--shell-file ${ORVO_WEB_PAGE}/shell.html"
  "SHELL:--js-library ${ORVO_WEB_PAGE}/library.js"
  # The page's own minifier crashes on the shell at -O2.
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1
  # The heap the game uses at its peak (the landing at 2400x1080 used 48 MB, at 844x390@3x 34 MB,
  # the battle 23-28 MB), grown when a larger screen needs more.
  -sINITIAL_MEMORY=48MB
  -sFETCH=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -lGL
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${ORVO_WEB_LIBRARY_FUNCS}"
  "-sEXPORTED_FUNCTIONS=${ORVO_WEB_EXPORT_LIST}"
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS"
  "SHELL:--preload-file ${ORVO_WEB_STAGE}/resources@/resources"
  "SHELL:--preload-file ${ORVO_WEB_STAGE}/packages@/packages"
  "SHELL:--preload-file ${ORVO_WEB_STAGE}/content@/content"
  "SHELL:--preload-file ${ORVO_WEB_STAGE}/fonts@/usr/share/fonts/truetype/dejavu")
# The page's scripts, run before the game's in this order: the page itself (canvas, loading bar,
# address flags), the saves on the browser's storage, the phone's text field, the phone's ways
# (hidden tab, back key, wake lock, quitting), the offline start (service worker) and the runs
# worth sharing (a battle's link, and watching one).
foreach(script page.js storage.js textentry.js phone.js offline.js share.js)
  if(EXISTS "${ORVO_WEB_PAGE}/${script}")
    target_link_options(orvo PRIVATE "SHELL:--pre-js ${ORVO_WEB_PAGE}/${script}")
    set_property(TARGET orvo APPEND PROPERTY LINK_DEPENDS "${ORVO_WEB_PAGE}/${script}")
  endif()
endforeach()
# A change of the page or of the data links again.
set_property(TARGET orvo APPEND PROPERTY LINK_DEPENDS
  "${ORVO_WEB_PAGE}/shell.html" "${ORVO_WEB_PAGE}/library.js" "${ORVO_WEB_STAGE}/stamp")

# The logic tests as wasm under node, when that folder is there.
if(EXISTS "${CMAKE_SOURCE_DIR}/tests/web/CMakeLists.txt")
  add_subdirectory(tests/web)
endif()
