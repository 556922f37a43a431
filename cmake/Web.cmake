# The browser build: the same engine, sdk, game and app sources compiled with
# emscripten into build/web/ (index.html, index.js, index.wasm and index.data,
# the packed content). Configured by `make web` through emcmake, with
# FORMDASH_WEB_LIBS naming the folder of the libraries scripts/web-libs.sh
# built from Debian's sources (SDL2, SDL2_mixer, Bullet, and links to the
# header-only libraries).
if(NOT FORMDASH_WEB_LIBS)
  message(FATAL_ERROR "FORMDASH_WEB_LIBS is not set: build through `make web`")
endif()
if(NOT FORMDASH_WEB_OUT)
  set(FORMDASH_WEB_OUT ${CMAKE_BINARY_DIR}/page)
endif()
if(NOT FORMDASH_WEB_FONT)
  message(FATAL_ERROR "FORMDASH_WEB_FONT is not set: the cut CJK font comes from tools/fontcut")
endif()

# Exceptions carry content and store errors as on the desktop.
# The toolchain's libc++ keeps coroutines under std::experimental (CoroutineSupport.h).
add_compile_options(-Wall -Wextra -fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(WEB_INCLUDE ${FORMDASH_WEB_LIBS}/include)
set(WEB_LIB ${FORMDASH_WEB_LIBS}/lib)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
file(GLOB_RECURSE SDK_SOURCES CONFIGURE_DEPENDS src/sdk/*.cpp)
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
# The desktop's own pieces stay out: the SQLite stores, the desktop device,
# the command line and the desktop loops. The web pieces take their places.
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/(SqlitePreferenceStore|DesktopPlatform)\\.cpp$")
list(FILTER SDK_SOURCES EXCLUDE REGEX "/clients/EventLog\\.cpp$")
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
list(APPEND WEB_APP_SOURCES src/app/Boot.cpp)

add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC src)
# Third-party headers: their own warnings are not ours. As on the desktop, the
# public headers need only glm and nlohmann-json (in WEB_INCLUDE itself);
# SDL2, Bullet and stb are the engine's own.
target_include_directories(engine SYSTEM PUBLIC ${WEB_INCLUDE}
  PRIVATE ${WEB_INCLUDE}/bullet ${WEB_INCLUDE}/SDL2 ${WEB_INCLUDE}/stb)
target_compile_definitions(engine PUBLIC FORMDASH_WEB FORMDASH_CONTENT_DIR="/content"
  PRIVATE FORMDASH_GLES FORMDASH_FONT_FILE="/fonts/cjk.ttf")
target_link_libraries(engine PRIVATE ${WEB_LIB}/libSDL2_mixer.a ${WEB_LIB}/libSDL2.a
  ${WEB_LIB}/libBulletDynamics.a ${WEB_LIB}/libBulletCollision.a ${WEB_LIB}/libLinearMath.a)

add_library(sdk STATIC ${SDK_SOURCES})
target_link_libraries(sdk PUBLIC engine)

add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC sdk engine)
set(FORMDASH_STORE_PACKAGE_ID "com.formdash.game" CACHE STRING "Store package identifier of the app")
target_compile_definitions(game PRIVATE FORMDASH_VERSION="${PROJECT_VERSION}"
  FORMDASH_STORE_PACKAGE_ID="${FORMDASH_STORE_PACKAGE_ID}")

add_executable(formdash_web ${WEB_APP_SOURCES})
target_link_libraries(formdash_web PRIVATE game)
set_target_properties(formdash_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${FORMDASH_WEB_OUT})
set(WEB_SHELL ${CMAKE_SOURCE_DIR}/src/app/web/shell.html)
target_link_options(formdash_web PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0
  -sEXPORTED_FUNCTIONS=_main,_formdash_state,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "SHELL:--shell-file ${WEB_SHELL}"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/app/web/page_library.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${FORMDASH_WEB_FONT}@/fonts/cjk.ttf")
# The page is relinked when its shell, its content or its font changes.
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS content/*)
set_property(TARGET formdash_web APPEND PROPERTY LINK_DEPENDS ${WEB_SHELL} ${FORMDASH_WEB_FONT} ${WEB_CONTENT}
  ${CMAKE_SOURCE_DIR}/src/app/web/page_library.js)
