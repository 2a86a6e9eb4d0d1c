# System libraries, all from Debian packages installed by scripts/setup.
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(zerathon_glm INTERFACE)
target_include_directories(zerathon_glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(zerathon_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# librecast-dev ships neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOURCROWD_LIB DetourCrowd REQUIRED)
add_library(zerathon_recast INTERFACE)
target_include_directories(zerathon_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(zerathon_recast INTERFACE ${DETOURCROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

if(ZERATHON_BENCH)
  find_package(benchmark REQUIRED)
endif()
