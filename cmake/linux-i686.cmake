# Cross build for 32-bit x86 Linux with Debian's i686 cross compiler: the engine, the playlist
# and dialog logic, their unit tests and talvero-render as 32-bit code, run here under qemu-i386.
# Like the i686 Windows program it keeps the compiler's defaults for that processor (i686, x87
# floating point) and has libmad's FPM_INTEL multiply.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The host's .pc files describe 64-bit libraries: none of them may be found.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/i686-linux-gnu/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Static programs: under qemu-i386 7.2 a dynamically linked program hangs when it starts its
# first thread, a static one runs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# CTest and the tests' discovery run every program of this build through the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-i386)
