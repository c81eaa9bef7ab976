# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX
# threads flavour, for std::thread). The dependency prefix, where
# scripts/windows builds SDL, the mixer and the rest, is given as
# ZINDREL_WINDOWS_PREFIX; pkg-config and find_* look there and in the
# compiler's own folder only, never in the machine's Linux libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

# Variables a try_compile needs to see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZINDREL_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${ZINDREL_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(ZINDREL_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${ZINDREL_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${triplet}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# The C++ runtime goes inside each program: no libstdc++ or libgcc DLL to ship.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
