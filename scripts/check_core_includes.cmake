# Fails, naming each file, when a file of the game core (src/game but its story folders ui/ and
# achievement/, src/math) includes anything of a front end (src/orvid, src/story).
# Run as: cmake -DROOT=<source tree> -P check_core_includes.cmake
if(NOT ROOT)
  message(FATAL_ERROR "check_core_includes: give the source tree with -DROOT=...")
endif()
file(GLOB_RECURSE core_files ${ROOT}/src/game/*.h ${ROOT}/src/game/*.cpp ${ROOT}/src/math/*.h
  ${ROOT}/src/math/*.cpp)
# src/game/ui and src/game/achievement are the story mode's own folders, not the core's.
list(FILTER core_files EXCLUDE REGEX "/src/game/(ui|achievement)/")
if(NOT core_files)
  message(FATAL_ERROR "check_core_includes: no core file under ${ROOT}/src")
endif()
set(leaks "")
foreach(file ${core_files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "[<\"](\\.\\./)*(src/)?(orvid|story)/")
      file(RELATIVE_PATH shown ${ROOT} ${file})
      string(STRIP "${line}" line)
      string(APPEND leaks "  ${shown}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(leaks)
  message(FATAL_ERROR "the game core includes a front end:\n${leaks}")
endif()
list(LENGTH core_files count)
message(STATUS "check_core_includes: ${count} core files include no front end")
