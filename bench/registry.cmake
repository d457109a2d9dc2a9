# The hive benchmark tool: bench/cases/hive_read.sh times reading hives of 1, 4 and 16 MiB.
add_executable(hive_tool ${CMAKE_CURRENT_LIST_DIR}/hive_tool.cpp)
target_link_libraries(hive_tool PRIVATE dunmere_registry)
