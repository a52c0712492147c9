# Run at build time (cmake -P): counts the lines of the program's C++ sources,
# the folders in FOLDERS below SOURCE_DIR, and writes OUTPUT with the count
# rounded to hundreds. The file is rewritten only when that number changes, so
# an edit elsewhere rebuilds nothing.
set(lines 0)
foreach(folder IN LISTS FOLDERS)
    file(GLOB_RECURSE sources LIST_DIRECTORIES false
        "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
    foreach(source IN LISTS sources)
        file(READ "${source}" content)
        string(REGEX MATCHALL "\n" ends "${content}")
        list(LENGTH ends count)
        math(EXPR lines "${lines} + ${count}")
    endforeach()
endforeach()
math(EXPR rounded "(${lines} + 50) / 100 * 100")
set(text "#pragma once\n\n// Generated at build time by cmake/sourcelines.cmake; do not edit.\n// The lines of the program's C++ sources, rounded to hundreds.\n#define SKRIVOLT_SOURCE_LINES ${rounded}\n")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
endif()
