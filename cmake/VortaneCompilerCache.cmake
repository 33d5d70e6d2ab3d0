# Routes compilations through ccache when it is installed. The base directory is
# the source root so that a fresh clone in another folder hits the same cache;
# the sloppiness settings let precompiled headers be cached as well.
find_program(VORTANE_CCACHE ccache)
if(VORTANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(_launcher
    "${CMAKE_COMMAND}" -E env
    "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    "CCACHE_NOHASHDIR=1"
    "${VORTANE_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
  message(STATUS "Using ccache: ${VORTANE_CCACHE}")
endif()
