# libmad: Debian's libmad0-dev for native builds. The Windows builds compile it from Debian's
# patched source (see cmake/mingw-*.cmake and scripts/fetch-libmad-source.sh).
if(NOT WIN32)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(MAD REQUIRED IMPORTED_TARGET mad)
    add_library(talvero_libmad INTERFACE)
    target_link_libraries(talvero_libmad INTERFACE PkgConfig::MAD)
endif()
