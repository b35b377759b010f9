# GoogleTest compiled with the project from TALVERO_GTEST_SOURCE_DIR; its own CMake names the
# libraries GTest::gtest and GTest::gtest_main, as find_package(GTest) does.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TALVERO_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
