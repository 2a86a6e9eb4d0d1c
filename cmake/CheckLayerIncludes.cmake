# Checks that each folder of the source tree includes only itself and the folders its layer
# table allows, so that the arrows between layers point down.
#
#   cmake -DSOURCE_DIR=<src> -DTABLE=<table file> -P CheckLayerIncludes.cmake
#
# The table has one line per checked folder, "folder: allowed allowed ...", folders relative to
# SOURCE_DIR ("platform/nrbf" works too); text after # is a comment. An include belongs to the
# longest table folder its path starts with, else to its first path part when SOURCE_DIR has a
# folder of that name; includes of anything else (system and library headers) are not checked.
# Every break of the rules is printed, then the check fails.

cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT TABLE)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src> -DTABLE=<file> -P CheckLayerIncludes.cmake")
endif()
if(NOT IS_DIRECTORY "${SOURCE_DIR}" OR NOT EXISTS "${TABLE}")
  message(FATAL_ERROR "no source folder ${SOURCE_DIR} or no table ${TABLE}")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# --- The table ---
set(folders "")
file(STRINGS "${TABLE}" rows)
foreach(row IN LISTS rows)
  string(REGEX REPLACE "#.*$" "" row "${row}")
  string(STRIP "${row}" row)
  if(row STREQUAL "")
    continue()
  endif()
  if(NOT row MATCHES "^([^: \t]+)[ \t]*:(.*)$")
    message(FATAL_ERROR "${TABLE}: not \"folder: allowed ...\": ${row}")
  endif()
  set(folder "${CMAKE_MATCH_1}")
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    message(FATAL_ERROR "${TABLE}: no folder ${folder} in ${SOURCE_DIR}")
  endif()
  string(STRIP "${CMAKE_MATCH_2}" allowed)
  separate_arguments(allowed UNIX_COMMAND "${allowed}")
  list(APPEND folders "${folder}")
  set("allowed_${folder}" ${allowed})
endforeach()

# The folder a path (relative to SOURCE_DIR) belongs to, or "" when it is outside the tree.
function(owner_of path out)
  set(best "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" bestLength)
    if(path MATCHES "^${folder}/" AND length GREATER bestLength)
      set(best "${folder}")
    endif()
  endforeach()
  if(best STREQUAL "" AND path MATCHES "^([^/]+)/")
    if(IS_DIRECTORY "${SOURCE_DIR}/${CMAKE_MATCH_1}")
      set(best "${CMAKE_MATCH_1}")
    endif()
  endif()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# --- The sources ---
set(breaks 0)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    owner_of("${source}" home)
    if(NOT home STREQUAL folder)
      continue()  # a deeper table folder checks it
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      owner_of("${included}" target)
      if(target STREQUAL "" OR target STREQUAL folder)
        continue()
      endif()
      if(NOT target IN_LIST "allowed_${folder}")
        string(JOIN " " may ${folder} ${allowed_${folder}})
        message("${source}: includes ${included} (${folder} may include ${may})")
        math(EXPR breaks "${breaks} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(breaks GREATER 0)
  message(FATAL_ERROR "${breaks} include(s) reach a layer they may not use")
endif()
list(LENGTH folders count)
message("includes of ${count} folder(s) keep to their layers")
