# The optimised builds (RelWithDebInfo, the default, and Release) with GCC: compiled at -O3 and
# linked with link-time optimisation. A frame of the game is thousands of small calls across
# units (transforms, components, the crowd's passes): inlining across them and -O3's loop work
# make the one-core frame of bench/game_frame about 15 % cheaper at 1,000-2,000 enemies and
# 6-12 % at 4,000-10,000, with the same results to the bit (no option here changes
# floating-point rules).
# The sanitizer builds and other compilers keep their usual flags. -DZERATHON_LTO=OFF leaves out
# the link-time work (a change to the engine then relinks the tests in seconds, not a minute).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT ZERATHON_SANITIZE)
  set(optimised $<CONFIG:RelWithDebInfo,Release>)
  add_compile_options($<${optimised}:-O3>)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT ipo LANGUAGES CXX)
  if(ipo AND ZERATHON_LTO)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO ON)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
  endif()
  # GCC 12 reports impossible sizes and overlaps in the standard library's string and
  # allocator code once it is inlined this deeply: those four warnings say nothing about the
  # game's code here. The other builds keep them.
  set(falsePositives -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread
      -Wno-free-nonheap-object)
  add_compile_options("$<${optimised}:${falsePositives}>")
  add_link_options("$<${optimised}:${falsePositives}>")
endif()
