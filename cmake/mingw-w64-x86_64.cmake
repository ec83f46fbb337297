# Cross build for 64-bit Windows with Debian's mingw-w64 (the "posix" thread
# variant of g++). Every program is linked statically, so that it runs on a
# bare Windows (or Wine) with no DLL beyond the system's own.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOLVANE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOLVANE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLVANE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLVANE_MINGW_PREFIX}-windres)

# Libraries built for Windows from Debian's source packages
# (scripts/build-pcre2-windows.sh, run by scripts/install-deps.sh windows)
# lie in a prefix of their own beside the cross compiler's.
set(TOLVANE_MINGW_LIBRARIES /opt/tolvane-mingw-w64)
set(CMAKE_FIND_ROOT_PATH /usr/${TOLVANE_MINGW_PREFIX} ${TOLVANE_MINGW_LIBRARIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
