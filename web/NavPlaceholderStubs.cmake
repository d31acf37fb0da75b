# Writes OUTPUT, an emscripten JS library with a stub for each Recast/Detour function LIBRARY
# leaves undefined; each stub throws one line naming what was called.
execute_process(COMMAND emnm -u -j ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "emnm could not list the symbols of ${LIBRARY}")
endif()
string(REPLACE "\n" ";" symbols "${symbols}")
list(REMOVE_DUPLICATES symbols)
set(body "")
foreach(symbol IN LISTS symbols)
  # Recast's and Detour's names start rc or dt: plain (_Z15dtAllocNavMeshv) or a member (_ZN9dtNavMesh...).
  if(symbol MATCHES "^_Z(N|NK)?[0-9]+(dt|rc)[A-Z]")
    string(APPEND body "  ${symbol}: function() { throw new Error('gumbrawl: navigation is not in this browser build yet (${symbol})'); },\n")
  endif()
endforeach()
file(WRITE ${OUTPUT}.tmp "mergeInto(LibraryManager.library, {\n${body}});\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
