# The layer rule: each folder of src/ is one library whose DEPS are the folders it may use.
# zerathon_library records every library's folder and its dependencies; zerathon_check_layers()
# (called once all folders are added) refuses a cycle at configure time and adds a build step
# that refuses, at every build, an include of a folder the library may not use.

define_property(GLOBAL PROPERTY ZERATHON_LAYER_LIBRARIES BRIEF_DOCS "game libraries"
                FULL_DOCS "The libraries made by zerathon_library, in order of definition.")

# Called by zerathon_library: remembers the library's folder and its game dependencies.
function(zerathon_record_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(deps "")
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^zerathon_" AND NOT dep MATCHES "^zerathon_(glm|recast|warnings)$")
      list(APPEND deps ${dep})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZERATHON_LAYER_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY ZERATHON_LAYER_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY ZERATHON_LAYER_DEPS_${name} ${deps})
endfunction()

# Depth-first walk: sets <out> to every library `name` reaches; a library met again on the
# current path is a cycle.
function(_zerathon_reach name path out)
  get_property(deps GLOBAL PROPERTY ZERATHON_LAYER_DEPS_${name})
  set(reached "")
  foreach(dep IN LISTS deps)
    if(dep IN_LIST path)
      string(REPLACE ";" " -> " chain "${path};${dep}")
      message(FATAL_ERROR "Layer cycle: ${chain}")
    endif()
    _zerathon_reach(${dep} "${path};${dep}" sub)
    list(APPEND reached ${dep} ${sub})
  endforeach()
  list(REMOVE_DUPLICATES reached)
  set(${out} "${reached}" PARENT_SCOPE)
endfunction()

function(zerathon_check_layers)
  get_property(libraries GLOBAL PROPERTY ZERATHON_LAYER_LIBRARIES)
  set(table "")
  set(folders "")
  foreach(name IN LISTS libraries)
    _zerathon_reach(${name} ${name} reached)
    get_property(folder GLOBAL PROPERTY ZERATHON_LAYER_FOLDER_${name})
    set(allowed ${folder})
    foreach(dep IN LISTS reached)
      get_property(dep_folder GLOBAL PROPERTY ZERATHON_LAYER_FOLDER_${dep})
      list(APPEND allowed ${dep_folder})
    endforeach()
    list(APPEND folders ${folder})
    string(APPEND table "set(\"ALLOWED_${folder}\" \"${allowed}\")\n")
  endforeach()
  string(APPEND table "set(LAYER_FOLDERS \"${folders}\")\n")
  set(table_file ${CMAKE_BINARY_DIR}/layers/table.cmake)
  file(WRITE ${table_file} "${table}")

  set(sources "")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h
         ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/layers/checked.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DTABLE=${table_file} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src
            -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${sources} ${table_file} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking that every folder includes only the layers it may use"
    VERBATIM)
  add_custom_target(zerathon_layers ALL DEPENDS ${stamp})
endfunction()
