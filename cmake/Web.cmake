# The browser build (Emscripten): the libraries the native build finds on the system come from the
# WebAssembly prefix that `./run web` fills (SDL2, Bullet, SQLite built from their Debian sources, and
# links to the installed header-only libraries). Targets keep the names the native build uses.
set(BRAKENFELL_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "WebAssembly libraries")
set(_web ${BRAKENFELL_WEB_PREFIX})
foreach(lib libSDL2.a libBulletCollision.a libLinearMath.a libsqlite3.a)
  if(NOT EXISTS ${_web}/lib/${lib})
    message(FATAL_ERROR "${_web}/lib/${lib} is missing: build the browser version with ./run web")
  endif()
endforeach()

# Exceptions are caught by the game (a failing component is logged, not fatal), so they are on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The shims for <coroutine> and <charconv> come before the system headers; the deprecation note on
# the coroutine types is about Emscripten's own library, EM_ASM's arguments are named $0, $1..., and
# the struct/class tag note concerns the Microsoft ABI only.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web)
target_compile_options(bf_options INTERFACE -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension
  -Wno-mismatched-tags)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web}/include/SDL2;${_web}/include"
  INTERFACE_LINK_LIBRARIES "${_web}/lib/libSDL2.a")
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web}/include" INTERFACE_LINK_LIBRARIES "${_web}/lib/libsqlite3.a")
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web}/include/bullet"
  INTERFACE_LINK_LIBRARIES "${_web}/lib/libBulletCollision.a;${_web}/lib/libLinearMath.a")
# WebGL 2 is OpenGL ES 3.0; Emscripten's own headers and library provide it.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
set_target_properties(PkgConfig::GLES PROPERTIES
  INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web}/include" INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY=1")
foreach(t nlohmann_json::nlohmann_json glm::glm)
  add_library(${t} INTERFACE IMPORTED)
  set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_web}/include")
endforeach()

# The game for the page: brakenfell.js, brakenfell.wasm and brakenfell.data (the content and the
# fonts, at the paths the desktop reads them from) in BRAKENFELL_WEB_OUTPUT, beside the page's files.
set(BRAKENFELL_WEB_OUTPUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Folder the page is served from")
function(bf_web_game)
  add_executable(brakenfell app/web_main.cpp)
  target_link_libraries(brakenfell PRIVATE bf_content bf_host bf_options)
  set(fonts /usr/share/fonts/truetype/dejavu)
  set(data_args)
  foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf DejaVuSans-BoldOblique.ttf)
    list(APPEND data_args "SHELL:--preload-file ${fonts}/${f}@${fonts}/${f}")
  endforeach()
  foreach(f animals.json levels.json release.json)
    list(APPEND data_args "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data/${f}@/data/${f}")
  endforeach()
  target_link_options(brakenfell PRIVATE
    ${data_args}
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/brakenfell-pre.js"
    -lidbfs.js
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sTOTAL_STACK=8388608
    -sFORCE_FILESYSTEM=1
    -sEXIT_RUNTIME=0
    -sDISABLE_EXCEPTION_CATCHING=0
    # SDL's Emscripten back end calls these from its JavaScript (sound and its callbacks).
    # (the names begin with a dollar sign, so they come from a file rather than through the shell)
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/sdl-library-funcs.json
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','cwrap','UTF8ToString']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
  set_target_properties(brakenfell PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BRAKENFELL_WEB_OUTPUT} SUFFIX ".js")
  set_property(TARGET brakenfell APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/web/brakenfell-pre.js ${PROJECT_SOURCE_DIR}/data/animals.json ${PROJECT_SOURCE_DIR}/data/levels.json ${PROJECT_SOURCE_DIR}/data/release.json)
endfunction()
