# The browser build's libraries, under the names the native packages give them. They come from
# the prefix scripts/setup-web-deps fills (GUMBRAWL_WEB_PREFIX), built from Debian's sources;
# the header-only ones are Debian's own headers; GL, OpenAL and the file system are emscripten's.
set(GUMBRAWL_WEB_PREFIX "$ENV{HOME}/.cache/gumbrawl/web-prefix" CACHE PATH "scripts/setup-web-deps' prefix")
if(NOT EXISTS "${GUMBRAWL_WEB_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${GUMBRAWL_WEB_PREFIX}/lib/libharfbuzz.a")
  message(FATAL_ERROR "no browser libraries in ${GUMBRAWL_WEB_PREFIX}: run scripts/setup-web-deps")
endif()
set(WEB_LIB "${GUMBRAWL_WEB_PREFIX}/lib")
set(WEB_INCLUDE "${GUMBRAWL_WEB_PREFIX}/include")

# Coroutines end in tail calls (no Asyncify); exceptions are wasm's own.
add_compile_options(-fwasm-exceptions -mtail-call)
# Only the coroutines' own tail calls: clang 14 also turns `return f(view)` into one when the
# argument is passed through the caller's stack, which is gone by the time f reads it
# (SoundBank::RageLoop answered with another clip at -O3).
add_compile_options(-fno-optimize-sibling-calls)
# The shim below names the experimental coroutines in std, which clang 14 warns of.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)
# Before the standard headers: the <coroutine> the toolchain lacks.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)

function(web_library name)
  cmake_parse_arguments(W "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(W_LIBS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES "${W_LIBS}")
  endif()
  if(W_INCLUDES)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}")
  endif()
  if(W_OPTIONS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_OPTIONS "${W_OPTIONS}")
  endif()
endfunction()

# One thread: the ad service delivers on the frame step, nothing else starts one.
web_library(Threads::Threads)
web_library(SQLite::SQLite3 LIBS ${WEB_LIB}/libsqlite3.a INCLUDES ${WEB_INCLUDE})
web_library(nlohmann_json::nlohmann_json INCLUDES ${WEB_INCLUDE}/headers)
web_library(CLI11::CLI11 INCLUDES ${WEB_INCLUDE}/headers)
web_library(glm::glm INCLUDES ${WEB_INCLUDE}/headers)
set(BULLET_INCLUDE_DIR ${WEB_INCLUDE}/bullet)
set(BULLET_COLLISION_LIB ${WEB_LIB}/libBulletCollision.a)
set(BULLET_LINEARMATH_LIB ${WEB_LIB}/libLinearMath.a)
set(OPENAL_INCLUDE_DIR "")
set(OPENAL_LIBRARY -lopenal)
web_library(SDL2::SDL2 LIBS ${WEB_LIB}/libSDL2.a INCLUDES ${WEB_INCLUDE}/SDL2)
web_library(PkgConfig::SDL2_TTF LIBS "${WEB_LIB}/libSDL2_ttf.a;${WEB_LIB}/libharfbuzz.a;${WEB_LIB}/libfreetype.a"
            INCLUDES ${WEB_INCLUDE}/SDL2)
web_library(PkgConfig::GLESV2 OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
web_library(GTest::gtest LIBS ${WEB_LIB}/libgtest.a INCLUDES ${WEB_INCLUDE})
web_library(GTest::gtest_main LIBS ${WEB_LIB}/libgtest_main.a)

# Navigation runs on Detour as the npm module the page (or web/tests/node-run.mjs) loads before
# main (platform/nav/NavQueryWeb.cpp); nothing of Recast/Detour is linked into the game.
set(RECAST_INCLUDE_DIR "")
set(RECAST_LIB "")
set(DETOUR_LIB "")
set(GUMBRAWL_WEB_NAV_DIST "$ENV{HOME}/.cache/gumbrawl/web-nav/node_modules/@recast-navigation/wasm/dist"
    CACHE PATH "the navigation module's files (scripts/setup-web-nav prints it)")
if(NOT EXISTS "${GUMBRAWL_WEB_NAV_DIST}/recast-navigation.wasm-compat.js")
  message(FATAL_ERROR "no navigation module in ${GUMBRAWL_WEB_NAV_DIST}: run scripts/setup-web-nav")
endif()
