# libmad compiled from Debian's patched source with the fuzz build's flags, in place of the
# system's shared library: the fuzzers then see libmad's branches as coverage and the sanitizers
# check its memory accesses. The source is what scripts/unpack-libmad-source.sh unpacks from
# third_party/libmad (the same code and patches as Debian's libmad0). Layout and defines are
# those of Debian's amd64 build, so the structures match the system's mad.h exactly.
set(src "${TALVERO_FUZZ_LIBMAD_SOURCE_DIR}")
if(NOT EXISTS "${src}/frame.c")
    message(FATAL_ERROR "TALVERO_FUZZ_LIBMAD_SOURCE_DIR=${src} holds no libmad source")
endif()
set(generated "${CMAKE_BINARY_DIR}/libmad_instrumented")

set(defines "# define FPM_64BIT\n# define SIZEOF_INT 4\n# define SIZEOF_LONG 8\n# define SIZEOF_LONG_LONG 8\n")
set(mad_h "# ifndef TALVERO_FUZZ_MAD_H\n# define TALVERO_FUZZ_MAD_H\n# ifdef __cplusplus\nextern \"C\" {\n# endif\n${defines}")
foreach(header version fixed bit timer stream frame synth decoder)
    string(APPEND mad_h "# include \"${src}/${header}.h\"\n")
endforeach()
string(APPEND mad_h "# ifdef __cplusplus\n}\n# endif\n# endif\n")
file(WRITE "${generated}/include/mad.h" "${mad_h}")
# Assertions off, as in Debian's build (--disable-debugging).
file(WRITE "${generated}/config.h"
    "${defines}#define NDEBUG 1\n#define HAVE_ASSERT_H 1\n#define HAVE_LIMITS_H 1\n#define HAVE_STDINT_H 1\n#define HAVE_STRING_H 1\n#define HAVE_STDLIB_H 1\n")

set(sources version.c fixed.c bit.c timer.c stream.c frame.c synth.c decoder.c layer12.c
    layer3.c huffman.c)
list(TRANSFORM sources PREPEND "${src}/")
add_library(talvero_libmad STATIC ${sources})
set_target_properties(talvero_libmad PROPERTIES C_STANDARD 99)
target_compile_definitions(talvero_libmad PRIVATE HAVE_CONFIG_H)
target_include_directories(talvero_libmad PRIVATE ${generated} ${src}
    PUBLIC ${generated}/include)
# Third-party code: its warnings are not ours to mend. Without UndefinedBehaviorSanitizer, whose
# reports there are of two known kinds that do not touch memory: the synthesis walks its 2-D
# window table through row pointers (indices run past a row, never past the table), and the
# fixed-point arithmetic overflows on hostile frames and wraps. AddressSanitizer still checks
# every access libmad makes.
target_compile_options(talvero_libmad PRIVATE -w -fno-sanitize=undefined)
