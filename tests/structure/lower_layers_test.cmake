# Dependencies run one way: nothing in engine/, playlist/ or platform/ includes a file of ui/.
# The window's code builds on those folders; were one of them to reach up, the layers could no
# longer be built, tested or replaced apart.
#   cmake -DSOURCE_DIR=<root of the sources> -P lower_layers_test.cmake
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<root of the sources> -P lower_layers_test.cmake")
endif()
set(upward "")
set(looked 0)
foreach(folder engine playlist platform)
    file(GLOB_RECURSE sources LIST_DIRECTORIES false
        "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp" "${SOURCE_DIR}/${folder}/*.c"
        "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.cc" "${SOURCE_DIR}/${folder}/*.inc")
    foreach(source ${sources})
        math(EXPR looked "${looked} + 1")
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\./)?ui/")
        foreach(line ${includes})
            file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
            string(STRIP "${line}" line)
            string(APPEND upward "  ${shown}: ${line}\n")
        endforeach()
    endforeach()
endforeach()
# No files at all would mean the check looked in the wrong place, not that the layers are clean.
if(looked EQUAL 0)
    message(FATAL_ERROR "no source files found under ${SOURCE_DIR}/{engine,playlist,platform}")
endif()
if(upward)
    message(FATAL_ERROR "files below the window include files of ui/:\n${upward}")
endif()
message(STATUS "${looked} files of engine/, playlist/ and platform/ include nothing of ui/")
