# The browser build (emscripten; scripts/build-web.sh sets it up). The same sources as the
# desktop build, with the web's own SVG rasteriser and font finder from src/platform/web and a
# per-frame main loop from src/app/web; the libraries are the ones the script built from Debian
# source packages into HOUSEGUARD_WEB_PREFIX, each linked by its path (no emscripten ports).
set(HOUSEGUARD_WEB_PREFIX "" CACHE PATH "Prefix holding the web builds of the game's libraries")
if(NOT IS_DIRECTORY "${HOUSEGUARD_WEB_PREFIX}/lib")
  message(FATAL_ERROR "HOUSEGUARD_WEB_PREFIX (${HOUSEGUARD_WEB_PREFIX}) holds no libraries; "
    "build the page with scripts/build-web.sh")
endif()
set(HG_WEB_PREFIX "${HOUSEGUARD_WEB_PREFIX}")

find_package(nlohmann_json REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
# The asset tools run on the build machine with its own Python, which has fontTools.
find_program(HG_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(HG_OGGENC oggenc REQUIRED)

add_library(hg_web_libraries INTERFACE)
target_include_directories(hg_web_libraries SYSTEM INTERFACE ${HG_WEB_PREFIX}/include
  ${HG_WEB_PREFIX}/include/SDL2 ${HG_WEB_PREFIX}/include/bullet)
# The game mixes its own sound; libvorbisfile decodes the page's OGG sounds for it.
foreach(lib SDL2_ttf freetype vorbisfile vorbis ogg SDL2 BulletDynamics BulletCollision
    LinearMath)
  set(path "${HG_WEB_PREFIX}/lib/lib${lib}.a")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "missing ${path}; rebuild the libraries with scripts/build-web.sh")
  endif()
  target_link_libraries(hg_web_libraries INTERFACE "${path}")
endforeach()

# Its libc++ has coroutines only as std::experimental, which clang 14 calls deprecated.
set(HG_WARNINGS -Wall -Wextra -Wpedantic -Wno-deprecated-experimental-coroutine)

file(GLOB_RECURSE HG_CORE_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER HG_CORE_SOURCES EXCLUDE REGEX ".*/src/app/(main|lsan_suppressions)\\.cpp$")
list(FILTER HG_CORE_SOURCES EXCLUDE REGEX ".*/src/app/web/.*")
# librsvg and fontconfig do not exist in the browser: their places are taken by src/platform/web.
# The page writes no PNG files and reads none (the tests' picture reader stays out).
list(FILTER HG_CORE_SOURCES EXCLUDE
  REGEX ".*/src/platform/sdl/(svg_rasterizer_rsvg|font_finder|image_file)\\.cpp$")
add_library(houseguard_core STATIC ${HG_CORE_SOURCES})
target_include_directories(houseguard_core PUBLIC src)
target_compile_options(houseguard_core PRIVATE ${HG_WARNINGS})
target_link_libraries(houseguard_core PUBLIC nlohmann_json::nlohmann_json CLI11::CLI11
  hg_web_libraries)
include(cmake/build_info.cmake)

# ---- the asset package ----------------------------------------------------------------------
# build-web/web-assets: the game's assets as the page ships them (sounds as OGG, the fonts cut
# down to the characters the game can draw); tools/web/make_web_assets.py makes it and checks
# that every character is covered by a shipped font.
set(HG_WEB_ASSETS ${CMAKE_BINARY_DIR}/web-assets)
file(GLOB_RECURSE HG_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB_RECURSE HG_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp
  ${CMAKE_SOURCE_DIR}/src/*.hpp)
set(HOUSEGUARD_WEB_CAPTION_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
  "Font the captions are cut from (the desktop game's preferred CJK font)")
set(HOUSEGUARD_WEB_FALLBACK_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
  "Font that covers the few signs the caption font lacks")
add_custom_command(OUTPUT ${HG_WEB_ASSETS}/.stamp
  COMMAND ${HG_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/make_web_assets.py
    --source ${CMAKE_SOURCE_DIR} --out ${HG_WEB_ASSETS} --oggenc ${HG_OGGENC}
    --caption-font ${HOUSEGUARD_WEB_CAPTION_FONT}
    --fallback-font ${HOUSEGUARD_WEB_FALLBACK_FONT}
  DEPENDS ${HG_ASSET_FILES} ${HG_TEXT_SOURCES} ${CMAKE_SOURCE_DIR}/tools/web/make_web_assets.py
  COMMENT "Making the web assets (OGG sounds, cut-down fonts)"
  VERBATIM)
add_custom_target(houseguard_web_assets DEPENDS ${HG_WEB_ASSETS}/.stamp)

# ---- the page -------------------------------------------------------------------------------
file(WRITE ${CMAKE_BINARY_DIR}/library_funcs.json "[\"$autoResumeAudioContext\",\"$dynCall\"]")
add_executable(houseguard src/app/web/web_main.cpp)
set_target_properties(houseguard PROPERTIES SUFFIX ".html")
target_compile_options(houseguard PRIVATE ${HG_WARNINGS})
target_link_libraries(houseguard PRIVATE houseguard_core)
add_dependencies(houseguard houseguard_web_assets)
set(HG_SHELL ${CMAKE_SOURCE_DIR}/web/shell.html)
set_property(TARGET houseguard APPEND PROPERTY LINK_DEPENDS ${HG_SHELL} ${CMAKE_SOURCE_DIR}/web/pre.js
  ${HG_WEB_ASSETS}/.stamp)
target_link_options(houseguard PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sMINIFY_HTML=0 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json
  -sEXPORTED_FUNCTIONS=_main,_hg_web_save_now,_hg_web_probe,_hg_web_set_time_scale,_hg_web_frame_ms
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sFORCE_FILESYSTEM=1 -lidbfs.js -lGL
  --shell-file ${HG_SHELL} --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  --preload-file ${HG_WEB_ASSETS}@/assets)

# ---- the game under node --------------------------------------------------------------------
# The same core run headless by node on the host's files: battles and scenario scripts of the
# browser build, to compare with the native ones. Give it HOUSEGUARD_ASSETS=web-assets (the
# sounds there are the OGG files the page ships).
add_executable(houseguard_node src/app/main.cpp)
set_target_properties(houseguard_node PROPERTIES SUFFIX ".js")
target_compile_options(houseguard_node PRIVATE ${HG_WARNINGS})
target_link_libraries(houseguard_node PRIVATE houseguard_core)
add_dependencies(houseguard_node houseguard_web_assets)
set_property(TARGET houseguard_node APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/node_env.js)
target_link_options(houseguard_node PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864 -lGL
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json
  --pre-js ${CMAKE_SOURCE_DIR}/web/node_env.js)

# What scripts/build-web.sh builds: the page, and the headless game under node for its tests.
add_custom_target(houseguard_page DEPENDS houseguard houseguard_node)
