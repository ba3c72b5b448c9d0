# Fails when a puzzle-rules library links presentation, the save or the platform.
#   cmake -DTARGET=<name> -DLINKS=<;-list of everything it links, directly or not> -P CheckRulesLinks.cmake
# The rules (the grid, the level format, the solver) may link the engine's core, container, tween and
# physics layers and their own modules; sound, camera, particles, the save file and what those pull
# in (SDL2, OpenSSL) belong to the presentation that follows the grid's events.
set(forbidden audio camera particles data haptics SDL2 OpenSSL ssl crypto)
set(found "")
foreach(link IN LISTS LINKS)
  foreach(word IN LISTS forbidden)
    string(TOLOWER "${link}" lower)
    string(TOLOWER "${word}" lowerWord)
    if(lower MATCHES "(^|[_:])${lowerWord}")
      list(APPEND found "${link}")
      break()
    endif()
  endforeach()
endforeach()
if(found)
  list(REMOVE_DUPLICATES found)
  string(REPLACE ";" ", " found "${found}")
  message(FATAL_ERROR "${TARGET} links ${found}; the puzzle rules must not depend on presentation, the save or the platform")
endif()
string(REPLACE ";" ", " links "${LINKS}")
message(STATUS "${TARGET} links only: ${links}")
