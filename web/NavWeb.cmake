# PLACEHOLDER until the browser's navigation bridge lands: the nav code compiles against
# Debian's Recast/Detour headers, and every Recast/Detour function it calls is linked to a stub
# that stops the game with one line naming it. Menus and the wardrobe run; a fight does not.
set(RECAST_INCLUDE_DIR ${WEB_INCLUDE}/headers/recastnavigation)
set(NAV_PLACEHOLDER_JS ${CMAKE_BINARY_DIR}/generated/nav-missing-in-browser.js)
add_library(gumbrawl_nav_missing_in_browser INTERFACE)
target_link_options(gumbrawl_nav_missing_in_browser INTERFACE "SHELL:--js-library ${NAV_PLACEHOLDER_JS}")
set(RECAST_LIB gumbrawl_nav_missing_in_browser)
set(DETOUR_LIB "")
set(DETOUR_CROWD_LIB "")

# Called from web/WebTargets.cmake once gumbrawl_platform exists: the stubs are written from
# the library's own undefined symbols, so none is missed and nothing else is stubbed.
function(gumbrawl_nav_placeholder_stubs)
  add_custom_command(OUTPUT ${NAV_PLACEHOLDER_JS}
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:gumbrawl_platform> -DOUTPUT=${NAV_PLACEHOLDER_JS}
            -P ${CMAKE_SOURCE_DIR}/web/NavPlaceholderStubs.cmake
    DEPENDS gumbrawl_platform ${CMAKE_SOURCE_DIR}/web/NavPlaceholderStubs.cmake VERBATIM)
  add_custom_target(gumbrawl_nav_placeholder_js DEPENDS ${NAV_PLACEHOLDER_JS})
  foreach(executable ${ARGN})
    if(TARGET ${executable})
      add_dependencies(${executable} gumbrawl_nav_placeholder_js)
    endif()
  endforeach()
endfunction()
