# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread and std::mutex need):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BELMORA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BELMORA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BELMORA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BELMORA_MINGW_TRIPLET}-windres)

# Headers and libraries come from the Windows side only (the compiler's and those named by
# -DCMAKE_FIND_ROOT_PATH, such as Qt for Windows); programs run at build time from here.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BELMORA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and build-time programs of the Windows side run under wine where it is installed.
find_program(BELMORA_WINE wine)
if(BELMORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BELMORA_WINE})
endif()
