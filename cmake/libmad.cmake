# libmad: Debian's libmad0-dev for native builds. The Windows builds and the 32-bit Linux build
# of the engine compile it from Debian's patched source package kept in third_party/libmad (see
# scripts/unpack-libmad-source.sh), the latter so that its fixed-point code is the i686 Windows
# program's.
option(TALVERO_LIBMAD_FROM_SOURCE "Compile libmad from third_party/libmad (always on Windows)" OFF)
if(WIN32 OR TALVERO_LIBMAD_FROM_SOURCE)
    set(talvero_libmad_from_source ON)
endif()

if(NOT talvero_libmad_from_source)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(MAD REQUIRED IMPORTED_TARGET mad)
    add_library(talvero_libmad INTERFACE)
    target_link_libraries(talvero_libmad INTERFACE PkgConfig::MAD)
endif()

if(talvero_libmad_from_source)
    # Debian's source package with its patches applied (they mend out-of-bounds reads on hostile
    # files), unpacked from third_party/libmad without the network into build/third_party and
    # shared by the builds that compile it. A renewed package there unpacks afresh on the next configure.
    set(TALVERO_LIBMAD_SOURCE_DIR "" CACHE PATH
        "libmad's unpacked, patched source (empty: unpacked from third_party/libmad)")
    set(libmad_source_dir "${TALVERO_LIBMAD_SOURCE_DIR}")
    if(NOT libmad_source_dir)
        file(GLOB libmad_dsc "${PROJECT_SOURCE_DIR}/third_party/libmad/*.dsc")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${libmad_dsc})
        execute_process(
            COMMAND "${PROJECT_SOURCE_DIR}/scripts/unpack-libmad-source.sh"
            RESULT_VARIABLE unpack_result
            OUTPUT_VARIABLE libmad_source_dir
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT unpack_result EQUAL 0)
            message(FATAL_ERROR "libmad's source could not be unpacked from third_party/libmad")
        endif()
    endif()
    if(NOT EXISTS "${libmad_source_dir}/frame.c")
        message(FATAL_ERROR "${libmad_source_dir} holds no libmad source")
    endif()

    # The fixed-point multiply: 64-bit arithmetic on x86_64, the x86 assembler form on i686
    # (the choices of Debian's configure for those processors).
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(TALVERO_LIBMAD_FPM FPM_64BIT)
    else()
        set(TALVERO_LIBMAD_FPM FPM_INTEL)
    endif()

    set(libmad_generated "${CMAKE_BINARY_DIR}/third_party/libmad")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/libmad/config.h.in ${libmad_generated}/config.h @ONLY)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/libmad/mad.h.in ${libmad_generated}/include/mad.h
                   @ONLY)

    set(libmad_sources version.c fixed.c bit.c timer.c stream.c frame.c synth.c decoder.c
        layer12.c layer3.c huffman.c)
    list(TRANSFORM libmad_sources PREPEND "${libmad_source_dir}/")
    add_library(talvero_libmad STATIC ${libmad_sources})
    set_target_properties(talvero_libmad PROPERTIES OUTPUT_NAME mad C_STANDARD 99)
    target_compile_definitions(talvero_libmad PRIVATE HAVE_CONFIG_H)
    target_include_directories(talvero_libmad
        PRIVATE ${libmad_generated} ${libmad_source_dir}
        PUBLIC ${libmad_generated}/include)
    # Third-party code: its warnings are not ours to mend.
    target_compile_options(talvero_libmad PRIVATE -w)
endif()
