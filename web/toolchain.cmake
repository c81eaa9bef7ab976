# Building for the browser with Debian's emscripten. The dependency prefix,
# where web/build-deps builds zlib, libzip, libogg, libvorbis and
# googletest, is given as ZINDREL_WEB_PREFIX; pkg-config and find_* look
# there and in emscripten's own sysroot only. Programs (the tests, and the
# try-runs of a library's configure) run under node. Expects the variables
# of web/environment, which scripts/web and the `web` preset set.
set(ZINDREL_NODE node --no-experimental-fetch)
# node 20 has a fetch of its own, which emscripten's output mistakes for
# the browser's.
set(CMAKE_CROSSCOMPILING_EMULATOR "${ZINDREL_NODE}" CACHE STRING
  "Runs the programs of the browser build")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZINDREL_WEB_PREFIX)
if(ZINDREL_WEB_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${ZINDREL_WEB_PREFIX}")
  set(ENV{PKG_CONFIG_LIBDIR} "${ZINDREL_WEB_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# The game throws and catches its errors: the C++ library with exceptions.
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
