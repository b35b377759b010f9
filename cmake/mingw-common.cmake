# Shared part of the MinGW-w64 toolchain files. The including file sets TALVERO_MINGW_TRIPLET and
# CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

# The posix-thread flavour of the compilers: its libstdc++ has std::mutex and std::thread.
set(CMAKE_C_COMPILER ${TALVERO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALVERO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TALVERO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TALVERO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained executable: the C and C++ runtimes and winpthreads are linked in, so the
# program needs only the DLLs that come with Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Release programs ship without symbols (they carry those of the static runtimes otherwise).
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
