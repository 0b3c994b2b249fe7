# The libraries of the browser build: static wasm archives in ORVO_WEB_SYSROOT, made by
# scripts/web-setup from Debian's sources. They take the names the desktop build's find modules
# give, so the targets above link the same way on both.
set(ORVO_WEB_SYSROOT "" CACHE PATH "Libraries built for wasm (scripts/web-setup --print-sysroot)")
if(NOT EXISTS "${ORVO_WEB_SYSROOT}/done")
  message(FATAL_ERROR "ORVO_WEB_SYSROOT='${ORVO_WEB_SYSROOT}' holds no finished library build; "
    "run scripts/web-build, or pass -DORVO_WEB_SYSROOT=$(scripts/web-setup --print-sysroot)")
endif()

function(orvo_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(archives)
  foreach(name ${ARGN})
    set(archive "${ORVO_WEB_SYSROOT}/lib/lib${name}.a")
    if(NOT EXISTS "${archive}")
      message(FATAL_ERROR "${archive} is missing: remove ${ORVO_WEB_SYSROOT} and run scripts/web-setup again")
    endif()
    list(APPEND archives "${archive}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ORVO_WEB_SYSROOT}/include;${ORVO_WEB_SYSROOT}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${archives}")
endfunction()

# Order matters for static archives: each before what it uses.
orvo_web_library(PkgConfig::SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype vorbisfile vorbis ogg SDL2)
orvo_web_library(SQLite::SQLite3 sqlite3)
orvo_web_library(ZLIB::ZLIB z)
orvo_web_library(nlohmann_json::nlohmann_json)
# No threads in the browser build (wasm without shared memory): code that would start one takes a
# path of its own there.
add_library(Threads::Threads INTERFACE IMPORTED)
set(ORVO_NET_LIBS)

# The engine reports bad data as exceptions internally and catches them at its edges.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
