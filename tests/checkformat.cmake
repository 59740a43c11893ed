# SPDX-License-Identifier: MIT
# Fails when a C or C++ source of the project strays from .clang-format.
#   cmake -DSOURCE_DIR=... -DCLANG_FORMAT=... -P tests/checkformat.cmake
# Only the project's own folders are read: the build directories sit in the
# source tree too.
set(sources)
foreach(folder IN ITEMS src tests tools fuzz bench data)
    file(GLOB_RECURSE found LIST_DIRECTORIES false
        ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.c)
    list(APPEND sources ${found})
endforeach()
list(LENGTH sources count)
if(count EQUAL 0)
    message(FATAL_ERROR "checkformat: no sources under ${SOURCE_DIR}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "checkformat: the sources above stray from .clang-format; "
        "run clang-format -i on them")
endif()
message(STATUS "checkformat: ${count} sources as .clang-format has them")
