# Builds that are handed to users come out byte for byte the same wherever the checkout lies and
# whenever it is built, so anyone can check a release against its source.
option(TALVERO_REPRODUCIBLE "Leave build paths and time stamps out of the binaries" ${WIN32})

if(TALVERO_REPRODUCIBLE)
    # __FILE__, debug records and assertion texts name files relative to the checkout. The build
    # folder is mapped too, for a build folder outside the checkout; GCC tries the last map first.
    add_compile_options(
        "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
        "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
    if(WIN32)
        # The PE header's link time would differ in every build.
        add_link_options(-Wl,--no-insert-timestamp)
    endif()
endif()
