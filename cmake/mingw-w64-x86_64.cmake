# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers (the POSIX-thread flavour, which
# std::thread and GoogleTest need). Programs are linked statically, so they run without the compiler's DLLs
# beside them; CMake runs them under Wine where the build or CTest starts one.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DKAVITAR_MINGW_PREFIX=<folder with include/ and lib/ of the Windows builds of SQLite and GoogleTest>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_AR ${_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triple}-ranlib CACHE FILEPATH "")

# Libraries built for Windows beside the compiler's own: the prefix comes from the command line and is
# passed on to try_compile projects.
set(KAVITAR_MINGW_PREFIX "" CACHE PATH "Prefix of libraries built for the mingw-w64 host")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KAVITAR_MINGW_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
if(KAVITAR_MINGW_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${KAVITAR_MINGW_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 puts its loader in Wine's library folder, not on PATH.
find_program(KAVITAR_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KAVITAR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KAVITAR_WINE})
endif()
