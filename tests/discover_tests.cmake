# Registers the tests of a GoogleTest executable with CTest, each with every one of LABELS.
# gtest_discover_tests passes PROPERTIES on in a way that splits a list, so the tests are
# discovered into a list and get their properties from a file that CTest reads after the
# discovery.
#   talvero_discover_tests(TARGET LABELS label... [TEST_FILTER filter] [TIMEOUT s] [RUN_SERIAL])
function(talvero_discover_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 tests "RUN_SERIAL" "TEST_FILTER;TIMEOUT" "LABELS")
    string(MAKE_C_IDENTIFIER "${target}_${tests_LABELS}_${tests_TEST_FILTER}" listName)
    set(discovery TEST_LIST ${listName})
    if(tests_TEST_FILTER)
        list(APPEND discovery TEST_FILTER ${tests_TEST_FILTER})
    endif()
    gtest_discover_tests(${target} ${discovery})
    set(properties "LABELS \"${tests_LABELS}\"")
    if(tests_TIMEOUT)
        string(APPEND properties " TIMEOUT ${tests_TIMEOUT}")
    endif()
    if(tests_RUN_SERIAL)
        string(APPEND properties " RUN_SERIAL TRUE")
    endif()
    set(propertyFile ${CMAKE_CURRENT_BINARY_DIR}/${listName}_properties.cmake)
    file(WRITE ${propertyFile}
        "if(${listName})\n"
        "  set_tests_properties(\${${listName}} PROPERTIES ${properties})\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${propertyFile})
endfunction()
