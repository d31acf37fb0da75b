# The browser build's outputs: the page's game (gumbrawl.js/.wasm/.data beside web/index.html),
# the headless game under node (gumbrawl_node.js) and the unit tests under node.

set(WEB_FONTS /usr/share/fonts/truetype/dejavu)
set(WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=5242880)

set_target_properties(gumbrawl PROPERTIES SUFFIX ".js")
# The fonts keep their Debian paths, so the renderer finds them where the desktop does.
target_link_options(gumbrawl PRIVATE ${WEB_COMMON_LINK} -sENVIRONMENT=web -lidbfs.js -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0 "-sEXPORTED_RUNTIME_METHODS=['callMain','UTF8ToString']" "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans.ttf@${WEB_FONTS}/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans-Bold.ttf@${WEB_FONTS}/DejaVuSans-Bold.ttf"
)
# The page is ours (emscripten's own page generator breaks at -O2); beside it the navigation
# module and its loader, which the page runs before the game's main.
add_custom_command(TARGET gumbrawl POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/src/platform/nav/web/navigation.js
          ${GUMBRAWL_WEB_NAV_DIST}/recast-navigation.wasm-compat.js ${CMAKE_BINARY_DIR})

# Node reaches the real file system: scripts, dumps and data folders are ordinary paths.
# Compiled synchronously: node 20 has a fetch that cannot read a file path.
set(WEB_NODE_LINK ${WEB_COMMON_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
add_executable(gumbrawl_node src/app/main.cpp)
target_link_libraries(gumbrawl_node PRIVATE gumbrawl_app)
set_target_properties(gumbrawl_node PROPERTIES SUFFIX ".js")
target_link_options(gumbrawl_node PRIVATE ${WEB_NODE_LINK})

if(TARGET gumbrawl_tests)
  enable_language(C)
  target_sources(gumbrawl_tests PRIVATE ${CMAKE_SOURCE_DIR}/web/tests/NoChildProcesses.c)
  set_target_properties(gumbrawl_tests PROPERTIES SUFFIX ".js")
  # The socket calls the suite links want these from the C library.
  target_link_options(gumbrawl_tests PRIVATE ${WEB_NODE_LINK} "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs']")
endif()

# The browser's OS services and storage, beside the desktop front end they complete.
file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backends/web/*.cpp)
target_sources(gumbrawl_desktop PRIVATE ${WEB_BACKEND_SOURCES})
