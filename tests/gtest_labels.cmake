# gtest_discover_tests passes PROPERTIES on in a way that splits a list, so tests that carry more
# than one label get them once they are known: discovered into a list, labelled from an include
# file that CTest reads after the discovery.
#   talvero_discover_tests_labelled(TARGET "LABEL;LABEL..." [gtest_discover_tests options...])
function(talvero_discover_tests_labelled target labels)
    string(MAKE_C_IDENTIFIER "${target}_${labels}" listName)
    gtest_discover_tests(${target} ${ARGN} TEST_LIST ${listName})
    set(labelFile ${CMAKE_CURRENT_BINARY_DIR}/${listName}_labels.cmake)
    file(WRITE ${labelFile}
        "if(${listName})\n"
        "  set_tests_properties(\${${listName}} PROPERTIES LABELS \"${labels}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labelFile})
endfunction()
